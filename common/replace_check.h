#pragma once
// Whether a file written whole may take the place of the one at a path, asked before the write
// as the write will meet it: the new file is made beside the file it replaces (beside the file
// a symbolic link names) and renamed over it, so an existing file must be one this process may
// write and may take the name of (a sticky folder keeps another owner's file from it, as the
// replace does: StickyFolderLetsGo of platform/files.h), and its folder must take a new file.
// A refusal says which of the two refused and why, so that a message can blame the folder
// rather than a file that could be written.
#include <string>

struct ReplaceRefusal {
    enum class Where {
        none,   // nothing refuses the write
        file,   // the file at the path (or, where none is yet, its folder) refuses; EPERM: a sticky
                // folder keeps it from the process
        folder, // the file could be written, but the folder it lies in takes no new file
    };
    Where where = Where::none;
    int error = 0;      // the errno value of the refusal
    std::string folder; // for Where::folder: that folder, as the system resolved it
};

ReplaceRefusal CheckReplace(const std::string& path);

// The same check asked after a write whole of the file at path failed with `error`: the folder
// when it takes no new file (the write's temporary is what it refused), else the file with the
// write's own cause. Never Where::none.
ReplaceRefusal RefusalAfterFailure(const std::string& path, int error);

// True when this process may make files in the folder, asked with the ids and rights it makes
// them with (access() would ask with the real user's, and for root with every right it could
// take). False with errno set otherwise.
bool FolderTakesNewFiles(const std::string& folder);
