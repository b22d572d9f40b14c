#pragma once
// The object files of a setting folder beside its system.sys, and the texts they become in
// the working folder.
#include <cstddef>
#include <string>
#include <vector>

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

// True when a name occurs twice among the names of files a conversion is about to write: two
// of its inputs would become one file, the later written over the earlier.
bool AnyNameTwice(std::vector<std::string> names);
