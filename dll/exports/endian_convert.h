#pragma once
// A whole setting-data set converted to the other byte order file by file, without going
// through text, and the copies of the files that travel unconverted.
#include <cstdint>
#include <string>

// Folders end with '/'. Returns 0, 2, 3 or 4; source and destination may be one folder.
int EndianConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder);

// The Endian byte of the folder's system.sys (ReadSystemVersion). Returns 0, 2 or 4.
int ReadEndianByte(const std::string& folder, uint8_t& endian);

// endian not 0: system.sys, then every .typ, .inf and .bif swapped with flag (1: PC order to
// the sensor's, 0: the reverse) and the .bmp images copied. Every file is staged whole before
// any replaces the destination's (DestinationBatch): a failure leaves every file of the
// destination (and so of a source converted in place) as it was, never half converted. A
// source and destination that are one folder (by device and inode, whatever their paths)
// keep their images as they are. endian 0: every file copied when the folders are not one.
// Every file is written over the destination's file of its name whatever the case of that
// name, and two sources whose names are one without regard to case are refused with 3 before
// anything is written. Returns 0, 2, 3 or 4.
int ConvertFolderByteOrder(const std::string& sourceFolder, const std::string& destinationFolder, uint8_t endian,
                           int flag);

// One kind each, whole or not at all as above.
int SwapSystemFile(const std::string& sourceFolder, const std::string& destinationFolder, int flag);
int SwapObjtypeFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag);
int SwapObjectInfFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag);
int SwapRefImgInfFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag);

// Copies every file the pattern finds into the folder under its own name, replacing the file
// of that name there whatever its case (FileNameAmong), all or none. 0, or 2 when a file
// cannot be read and 3 when it cannot be written (an image is not lost without a word) or when
// two files found would be copied over one (names one without regard to case), refused before
// either is.
int CopyMatchingFiles(const std::string& pattern, const std::string& destinationFolder);
