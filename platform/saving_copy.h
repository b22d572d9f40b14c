#pragma once
// The working copy that a save of several values fills before its contents take the file's
// place: hidden beside the file and named after the file and the saving process
// (".<name>.<pid>.saving"), so that saves of two processes never share one. A save that
// dies part-way leaves its copy behind; the next save beside the file clears it away.
#include <string>

// The copy of this process for the file at `path`.
std::string SavingCopyPath(const std::string& path);

// Removes the copies beside the file that belong to this process or to processes that no
// longer run; the copies of running saves of other processes stay.
void RemoveLeftSavingCopies(const std::string& path);
