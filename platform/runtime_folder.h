#pragma once
// The per-user folder that holds the suite's lock files (and anything else that must be
// private to the user's session): $XDG_RUNTIME_DIR/rda410, else rda410-<uid> under the
// temporary folder. Tests move it through RDA410_LOCK_DIR so parallel tests never meet.
#include <string>

inline constexpr const char* kLockFolderVariable = "RDA410_LOCK_DIR";

// Opens the lock folder, creating it with mode 0700 when missing, and checks that it is a
// real folder (not a symbolic link) owned by the user with no access for anyone else.
// Returns an open descriptor of the folder (O_CLOEXEC) or -1 with the reason in error.
int OpenLockFolder(std::string* error = nullptr);

// The lock folder's path as OpenLockFolder chooses it (without checking it).
std::string LockFolderPath();
