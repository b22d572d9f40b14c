#pragma once
// The one way the suite loads a shared library of its own (an edition of the conversion library,
// the library of another data version): found in its folder without regard to case, and loaded
// by the name the folder lists, never by a spelling of its own making, since on this file system
// "rda410sp_003.so" and "RDA410SP_003.so" are two names.
//
// Only a regular file (a link followed to one) is a library: loading opens the file, and the open
// of a named pipe in a library's place would wait for a writer for good; a folder or a device of
// that name is no library either.
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// The regular files (links followed) of the folder (ending in '/') whose names match the pattern
// (wildcards, without regard to case), in listing order. Empty when the folder cannot be listed.
std::vector<FolderEntry> FindLibraryFiles(const std::string& folder, std::string_view pattern);

// The library of the folder that the name finds among those files without regard to case (the
// one spelt exactly as the name when there is one, else the first listed), loaded with its
// symbols kept to itself. nullptr when none is there or it does not load. `listedName`, where
// given, receives the name as the folder lists it, also when that file does not load, and is
// empty when none is listed. `loadError`, where given, receives the system loader's own words
// when a listed file does not load ("file too short"), and is empty otherwise.
void* LoadListedLibrary(const std::string& folder, std::string_view name, std::string* listedName = nullptr,
                        std::string* loadError = nullptr);

// Releases a library that LoadListedLibrary gave; nullptr is nothing to release.
void FreeLibrary(void* library);

// The address of a symbol of a loaded library; nullptr when the library or the symbol is none.
void* LibrarySymbol(void* library, const char* name);
