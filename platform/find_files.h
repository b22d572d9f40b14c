#pragma once
// A search for the entries that a path names, in the manner the programs search folders:
// the last part of the path may hold wildcards and is matched with MatchWildcard (so a
// plain name is also found without regard to case), the part before it is the folder.
#include <string>
#include <vector>

#include "platform/files.h"

// The entries of the path's folder whose names match its last part, in listing order.
// Empty when the folder cannot be listed or nothing matches.
std::vector<FolderEntry> FindFiles(const std::string& path);

// The folder part of a path with its trailing '/' ("" for a bare name).
std::string FolderOf(const std::string& path);
