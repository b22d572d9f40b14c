#pragma once
// A setting-data set migrated to another data version: the library of the source's version
// writes the texts, the library of the target's version reads them back. Libraries of other
// versions lie in the program folder as "rda410sp_" + library number + ".so", found as the
// folder lists them without regard to case.
#include <cstdint>
#include <string>

// mode 0: the target version is that of system.tmp in the source folder, records in the
// order the text's Endian asks for; mode 1: the same target, records in PC order, and equal
// versions get the byte-order pass to PC order; other modes: this library's own version.
// Returns 0, 1, 2, 3, 4, 6, 7, 9, 10 or 11.
int VersionConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder, int mode);

// The data versions (8 characters and a NUL each) and the Endian byte of the source: 0 the
// versions differ (modes 0 and 1: the source not the newer), 1 equal, 2, 4, or 11 (modes 0
// and 1: the source is newer).
int ReadDataVersions(const std::string& folder, char sourceVersion[9], char targetVersion[9], uint8_t* endian,
                     int mode);

// Loads the library of a data version into *library (unloading what it held): 0, 9 when no
// library serves the version, 10 when it cannot be loaded (none there, or what stands under its
// name is no regular file).
int LoadVersionLibrary(const char* versionText, void** library);

// Rewrites the "_bif.txt" texts of the working folder from the folder's .bif files in the
// layout of versionText, with this library's reader. Returns 0, 2, 4 or 6.
int ConvertOldRefImgInfTexts(const std::string& folder, int mode, const char* versionText, uint8_t endian);
