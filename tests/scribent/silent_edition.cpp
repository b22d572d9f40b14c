// A test edition of the conversion library without OutPutCSV (another export keeps it loadable).
#include <string>

extern "C" __attribute__((visibility("default"))) std::string GetStringForCSV(std::string text, int, std::string)
{
    return text;
}
