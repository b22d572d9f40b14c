// Writes a demonstration project (object types 1 to 3 and the system file) into the folder given,
// for scripts/run scribent, and prints the project file's path.
#include <cstdio>
#include <string>

#include "tests/scribent/demo_project.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: scribent_demo FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.ends_with('/'))
        folder += '/';
    const std::string path = WriteDemoProject(folder, "demo", {1, 2, 3});
    if (path.empty()) {
        std::fprintf(stderr, "scribent_demo: cannot write the project into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
