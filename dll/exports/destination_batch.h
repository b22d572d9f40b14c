#pragma once
// The files a conversion writes into its destination folder, staged whole before any takes
// the place of the destination's file (platform/file_replace.h): a set that fails half-way (a
// short file, a full disk, a source that cannot be read) leaves every file of the destination
// as it was, in one byte order, and no scratch file stays behind. Each replaced file keeps its
// mode, owner and group; a new one takes the mode a plain create gives. A link standing at a
// destination name is replaced by the file (and comes back if the set is refused half-way); a
// named pipe, a device or a folder there is refused, as is a file or link that a sticky folder
// keeps from the process (of another owner, in a folder of another owner): 3 before anything
// is written. So is a name the destination holds twice under different cases ("0001.TYP" and
// "0001.Typ"), as either would stay beside the written one with its old data.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "platform/files.h"

class CRecordConv;

class DestinationBatch {
public:
    // destination ends with '/'.
    explicit DestinationBatch(std::string destination);
    DestinationBatch(const DestinationBatch&) = delete;
    DestinationBatch& operator=(const DestinationBatch&) = delete;

    // One file's record read, swapped and staged: the whole record is read before anything is
    // written, so the folders may be one. A file of any size costs no more than its record.
    // 0, 2 (the source cannot be read), 3 (the destination's file cannot be written) or 4
    // (the source is shorter than its record).
    int AddSwapped(CRecordConv& conv, size_t size, const std::string& name, const std::string& source, int flag);
    // Every file of one extension in the source folder so; names of the source that are one
    // without regard to case are refused with 3 before any is read.
    int AddAllSwapped(CRecordConv& conv, size_t size, const char* extension, const std::string& source, int flag);
    // A file of the given bytes (a record built from its text) staged under its name. 0 or 3.
    int AddBytes(const std::string& name, std::string_view bytes);
    // A file copied as it is, a piece at a time: a file of any size costs one piece of memory.
    // 0, 2 or 3.
    int AddCopy(const std::string& sourceFolder, const std::string& name);

    // Every staged file in its destination's place: 0, or 3.
    int Commit();

private:
    // The destination's file a file of this name replaces: the one of its name whatever the
    // case of that name; empty (and 3 to give) when a folder stands there under any case or
    // the name is listed under more than one case.
    std::string TargetOf(const std::string& name) const;
    int Stage(FileReplacement& file, const std::string& name);

    std::string destination_;
    std::vector<FolderEntry> present_;
    ReplacementBatch batch_;
};

// True when two of the files found would be written as one file: their names are one
// without regard to case ("a.inf" and "A.inf"), as the file each replaces is chosen
// (FileNameAmong), so the later would be written over the earlier.
bool FoundNameOneFile(const std::vector<FolderEntry>& found);
