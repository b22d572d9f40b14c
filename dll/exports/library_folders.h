#pragma once
// The folders the exports work in: the program folder (the calling executable's, shared
// by every edition loaded into the process) and the working folder "vcobj/" in it.
// Both end with '/'; file names are appended to them directly.
#include <string>

// Empty when the program's own path cannot be obtained.
std::string LibraryProgramFolder();
// Empty when the program folder is empty.
std::string WorkingFolder();
