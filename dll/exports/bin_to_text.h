#pragma once
// The binary setting files of one folder (system.sys, then every .inf, .typ and .bif in
// the order of the folder search) as text files in the working folder.
#include <cstdint>
#include <string>

// sourceFolder ends with '/'; file names are appended to it directly. The texts of an earlier
// set are removed from the working folder first. Returns 0, 2, 4 or 6;
// the first file that fails ends the call, and a source that fails leaves no text of its
// name in the working folder.
int ConvertFolderToText(const std::string& sourceFolder);

// Every .bif of the source folder as a text in work, read in the layout of the data version
// whose VersionNO text is version. Returns 0, 2, 4 or 6.
int RefImgInfFilesToText(const std::string& sourceFolder, const std::string& work, const std::string& version,
                         uint8_t swap);
