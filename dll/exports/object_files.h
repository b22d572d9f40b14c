#pragma once
// The object files of a setting folder beside its system.sys, and the texts they become in
// the working folder.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

enum class ObjectFileKind { ObjectInf, Objtype, RefImgInf };

// The order in which a folder's object files are converted, either way.
inline constexpr ObjectFileKind kObjectFileKinds[] = {ObjectFileKind::ObjectInf, ObjectFileKind::Objtype,
                                                      ObjectFileKind::RefImgInf};

struct ObjectFileNames {
    const char* extension;  // of the binary file: ".inf", ".typ", ".bif"
    const char* textSuffix; // of its text: "_inf.txt", "_typ.txt", "_bif.txt"
    size_t recordSize;
};

ObjectFileNames NamesOf(ObjectFileKind kind);

// A file name cut and searched by its characters (platform/name_chars.h), never inside one:
// the title is the name without its last extension, the extension that dot and what follows
// it ("" for a name without a dot). A cut by length is NamePrefix of platform/name_chars.h.
std::string_view TitleOfName(std::string_view name);
std::string_view ExtensionOfName(std::string_view name);

// The system file of a set and the version file beside it.
inline constexpr char kSystemFileName[] = "system.sys";
inline constexpr char kSystemTempFileName[] = "system.tmp";

// The name under which a folder holds a file, found without regard to case as the object
// files are found (a set from a card or a Windows copy holds "SYSTEM.SYS" beside "0001.TYP"):
// the name as given where both spellings lie there, and the name itself where the folder
// holds none. A conversion reads the system file under it, and writes every file over the one
// of that name, whatever its case, rather than beside it.
std::string FileNameInFolder(const std::string& folder, const std::string& name);
// The same among the entries of a folder listed once, for the many names written into it.
std::string FileNameAmong(const std::vector<FolderEntry>& entries, const std::string& name);

// True when two of the names of files a conversion is about to write are one name by the rule
// that chooses the file a name writes (FileNameAmong: without regard to case): two of its
// inputs would become one file, the later written over the earlier.
bool AnyNameTwice(std::vector<std::string> names);
