#pragma once
// The text files of the working folder back into binary setting files: system.txt first,
// then every "_inf.txt", "_typ.txt" and "_bif.txt" in the order of the folder search.
#include <string>

#include "dll/engine/param_text.h"

// destinationFolder ends with '/'. mode 1 writes every record in PC order, any other mode
// in the order the text's System.Endian asks for. Returns 0, 3, 6 or 7. A text is deleted
// only once its binary file is in place, so a failed call leaves the texts not yet written.
int ConvertTextsToFolder(const std::string& destinationFolder, int mode);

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
