#pragma once
// The object files of a setting folder beside its system.sys, and the texts they become in
// the working folder.
#include <cstddef>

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
