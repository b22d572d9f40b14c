#pragma once
// The binary setting files of one folder (system.sys, then every .inf, .typ and .bif in
// the order of the folder search) as text files in the working folder. The conversion runs
// in steps, each a call of its own: the working folder made ready, the system record read and
// written, then the object files kind by kind.
#include <cstdint>
#include <string>

#include "dll/exports/object_files.h"

// sourceFolder ends with '/'; file names are appended to it directly. The texts of an earlier
// set are removed from the working folder first. Returns 0, 2, 4 or 6;
// the first file that fails ends the call, and a source that fails leaves no text of its
// name in the working folder. syncTexts false leaves out the wait for the disk for texts that
// the same call reads back and deletes (a version conversion).
int ConvertFolderToText(const std::string& sourceFolder, bool syncTexts = true);

// The working folder work made ready for a set of texts: created when it is missing, refused
// (6) when it is no writable folder of its own, and the texts of an earlier set removed.
int PrepareTextFolder(const std::string& work);

// Every file of one kind in the source folder (found by the folder search for "*" and the
// kind's extension) as a text in work, each read into a zeroed record and written in the
// byte order that swap names; a .bif is read in the layout of the data version whose
// VersionNO text is version. Returns 0, 2, 4 or 6; the first file that fails ends the call
// and leaves no text of its name. Two files whose names differ only in the case of their
// extension would write one text: 6, before any text of the kind is written.
int ObjectFilesToText(ObjectFileKind kind, const std::string& sourceFolder, const std::string& work,
                      const std::string& version, uint8_t swap, bool syncTexts = true);
