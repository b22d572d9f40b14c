#pragma once
// The text files of the working folder back into binary setting files: system.txt first,
// then every "_inf.txt", "_typ.txt" and "_bif.txt" in the order of the folder search.
#include <cstdint>
#include <string>

#include "dll/engine/param_text.h"
#include "dll/exports/object_files.h"

// destinationFolder ends with '/'. mode 1 writes every record in PC order, any other mode
// in the order the text's System.Endian asks for. Returns 0, 3, 6 or 7. The binary files are
// staged whole beside the destination's files and take their places together once every one
// is ready (a conversion in place, through VersionConvert, included); only then are the texts
// deleted. So a failed call leaves every file of the destination as it was and every text in
// the working folder: the call, or the whole conversion, can be run again.
// Two texts that would write one binary file (the name is the text's up to its first '_', so
// "0001_v2_inf.txt" writes "0001.inf" as "0001_inf.txt" does) give 3 before any file is written.
// The system text goes first; then the object texts kind by kind (ObjectTextsToFolder).
int ConvertTextsToFolder(const std::string& destinationFolder, int mode);

// Every text of one kind in the working folder work (found by the folder search for "*" and
// the kind's suffix) as a binary file in destinationFolder, under the system record that the
// system text gave (its Endian byte names the byte order unless mode is 1; its trigger mode
// and camera number give an object type its default camera). Returns 0, 3, 6 or 7 as
// ConvertTextsToFolder does, the kind's files put in place together or none; a working folder
// that is no folder of its own is refused (6), and two texts that would write one binary file
// are refused (3) before any file of the kind is.
int ObjectTextsToFolder(ObjectFileKind kind, const std::string& work, const std::string& destinationFolder,
                        const uint8_t* systemRecord, int mode);

// The default camera of an object number under a system record: 0, 1, or -1 when the
// object number has none. The record's values read in the sensor's order when its Endian
// byte is set, unless mode is 1 (a record built in PC order).
int GetObjectDefaultCamera(const void* systemRecord, int objectNumber, int mode);

// The number before "_typ.txt" in the text file's name (after the path's last '/'), read
// as atoi reads it; -1 when the name has no "_typ.txt".
int ObjectNumberFromTextName(const std::string& textPath);

// The key map of an object-type text in which each key holding "Set_Run.Run_Setting."
// (texts of older libraries) has it replaced by "Set_Run.Run_Setting_<n>." with n counting
// such lines from 0 in the file's order. False when the text holds no key=value line.
bool ParseObjtypeText(std::string text, ParamKeyMap& map);
