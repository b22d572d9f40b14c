#pragma once
// Result codes of the exports that return an integer (5 and 8 are never returned).
enum ResultCode : int {
    kResultOk = 0,
    kResultSameVersion = 1,      // VersionConvert: already the target version; ReadSetupFile: read
    kResultSourceNotOpenable = 2,
    kResultDestNotCreatable = 3,
    kResultSourceTooShort = 4,
    kResultTextFileFailed = 6,
    kResultNoObjectNumber = 7,
    kResultNoLibrary = 9,
    kResultLibraryNotLoadable = 10,
    kResultSourceNewer = 11,
};
