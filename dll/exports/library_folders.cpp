/*
 * Derives the working folder's path from the program folder's.
 */
#include "dll/exports/library_folders.h"

#include "platform/program_folder.h"

std::string LibraryProgramFolder()
{
    return ProgramFolder();
}

std::string WorkingFolder()
{
    const std::string program = LibraryProgramFolder();
    // A bare "vcobj/" would be taken relative to the current directory.
    return program.empty() ? std::string() : program + "vcobj/";
}
