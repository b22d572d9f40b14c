#pragma once
// The folder exports of the built conversion library, bound by name as a program binds them,
// for the tests that convert whole folders across the library boundary.
#include <dlfcn.h>

#include "dll/exports/exports.h"
#include "tests/support/loaded_library.h"

struct FolderExports {
    // False when the library or one of the exports is missing.
    bool Bound() const { return library.Handle() && binToText && textToBin && versionConvert && endianConvert; }

    LoadedLibrary library{RDA410SP_LIBRARY_PATH};
    decltype(&BinToText) binToText = library.Bind<decltype(&BinToText)>("BinToText");
    decltype(&TextToBin) textToBin = library.Bind<decltype(&TextToBin)>("TextToBin");
    decltype(&VersionConvert) versionConvert = library.Bind<decltype(&VersionConvert)>("VersionConvert");
    decltype(&EndianConvert) endianConvert = library.Bind<decltype(&EndianConvert)>("EndianConvert");
};
