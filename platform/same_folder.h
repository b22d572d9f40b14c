#pragma once
// Whether two paths name one folder.
#include <string>

// True when both paths name one folder, whatever their texts (links followed, "a/./b" or
// "a//b"): the same device and inode. False when either is no folder that can be looked at.
bool IsSameFolder(const std::string& a, const std::string& b);
