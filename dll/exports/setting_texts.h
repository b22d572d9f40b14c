#pragma once
// The text files of the working folder that carry one set of setting data between a
// library that writes it (BinToText) and one that reads it (TextToBin).
#include <string>
#include <string_view>

#include "dll/engine/param_text.h"

// The text file names in the working folder: "system.txt", and per object file its
// title followed by "_inf.txt", "_typ.txt" or "_bif.txt".
inline constexpr char kSystemTextName[] = "system.txt";
inline constexpr char kInfTextSuffix[] = "_inf.txt";
inline constexpr char kTypTextSuffix[] = "_typ.txt";
inline constexpr char kBifTextSuffix[] = "_bif.txt";

// Whether the folder is a folder itself, not a link to one (nor a file): a linked working
// folder would carry the texts, and their removal, into whatever folder the link names.
bool TextFolderIsOwn(const std::string& folder);

// Whether a text can be placed in the folder at all: a folder that is missing or not
// writable fails before any source is read, as creating the text first would.
bool TextFolderWritable(const std::string& folder);

// Removes the texts of a set that an earlier conversion left in the working folder
// (system.txt and every text ending in one of the three suffixes, found as the folder
// search finds them), so that a text-to-binary conversion reads only the set written next.
// Nothing else in the folder is touched; a folder that is not one of its own is left alone.
void RemoveSettingTexts(const std::string& folder);

// Writes lines written with "\n" as the file's CR LF lines, whole or not at all; sync false
// leaves out the wait for the disk (a text that the same call reads back and deletes).
bool WriteSettingText(const std::string& path, std::string_view lines, bool sync = true);

// The key map of a text file (lines as the key map reads them). False when the file cannot
// be read or holds no key=value line: an empty text is no setting data.
bool ReadSettingText(const std::string& path, ParamKeyMap& map);
bool ParseSettingText(std::string text, ParamKeyMap& map);
