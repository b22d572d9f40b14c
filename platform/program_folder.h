#pragma once
// The program folder: where the executable lies, and with it the conversion library
// editions, the settings files and the working folders. Tests move it through the
// environment variable RDA410_PROGRAM_DIR so that parallel tests never meet.
#include <string>

inline constexpr const char* kProgramFolderVariable = "RDA410_PROGRAM_DIR";

// The running executable's path; empty when it cannot be obtained.
std::string ExecutablePath();

// The program folder with a trailing '/'; empty when it cannot be obtained.
std::string ProgramFolder();
