// A test edition of the conversion library whose OutPutCSV writes the arguments it receives into
// the document, through a new file renamed into place as the real library does.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) void OutPutCSV(std::string path, uint32_t sections,
                                                                 std::string objects,
                                                                 std::vector<std::string>* typFiles,
                                                                 std::vector<std::string>* sysFiles)
{
    const std::string temp = path + ".recording";
    FILE* file = std::fopen(temp.c_str(), "w");
    if (!file)
        return;
    std::fprintf(file, "sections=0x%x\nobjects=%s\n", sections, objects.c_str());
    for (const std::string& typ : typFiles ? *typFiles : std::vector<std::string>())
        std::fprintf(file, "typ=%s\n", typ.c_str());
    for (const std::string& sys : sysFiles ? *sysFiles : std::vector<std::string>())
        std::fprintf(file, "sys=%s\n", sys.c_str());
    std::fclose(file);
    std::rename(temp.c_str(), path.c_str());
}
