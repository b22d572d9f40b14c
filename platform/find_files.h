#pragma once
// A search for the entries that a path names, in the manner the programs search folders:
// the last part of the path may hold wildcards and is matched with MatchWildcard (so a
// plain name is also found without regard to case), the part before it is the folder.
//
// A name found without regard to case is used as it is listed, never as it was asked for: on
// this file system "a.ini" and "A.INI" are two files. Where one name is wanted, FindListedName
// is the one way to find it: the entry spelt exactly as asked wins over others that match.
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/name_chars.h"

// The entries of the path's folder whose names match its last part, in listing order.
// Empty when the folder cannot be listed or nothing matches.
std::vector<FolderEntry> FindFiles(const std::string& path);

// The folder part of a path with its trailing '/' ("" for a bare name).
std::string FolderOf(const std::string& path);

// What a name looked for may find: anything, anything but a folder, or a folder only (links
// followed).
enum class EntryKind { Any, File, Folder };

// Of the listed entries of that kind, the one a plain name (no wildcards) finds without
// regard to case: the entry spelt exactly as the name when there is one, else the first in
// listing order. nullptr when none matches. The names are compared as the source of the name
// looked for says: a name from the wire (an image that image.inf lists) is code page 932.
const FolderEntry* FindListedEntry(const std::vector<FolderEntry>& entries, std::string_view name, EntryKind kind,
                                   NameSource source = NameSource::disk);

// The same in the listing of a folder (given with or without its '/'; "" is the current
// folder): the name as the folder lists it, empty when none matches or the folder cannot be
// listed.
std::string FindListedName(const std::string& folder, std::string_view name, EntryKind kind);
