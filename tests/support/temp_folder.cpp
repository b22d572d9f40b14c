/*
 * Gives a test its own folder on disk and, on request, points the program folder variable at it,
 * undoing both on destruction. The variable belongs to the whole process, so scoped folders must
 * end in the reverse order of their making.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/program_folder.h"

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in this string, which then holds
    // the real name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rda410-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot create a temporary folder";
    path_ = pattern + "/";
}

TempFolder::~TempFolder()
{
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedProgramFolder::ScopedProgramFolder(const std::string& name)
    : path_(name.empty() ? folder_.Path() : folder_.Path() + name + "/")
{
    std::error_code ec;
    if (!name.empty() && !std::filesystem::create_directory(path_, ec))
        ADD_FAILURE() << "cannot create the program folder " << path_;
    if (const char* old = std::getenv(kProgramFolderVariable)) {
        // Copied, because the setenv below may invalidate the pointer.
        previous_ = old;
        hadPrevious_ = true;
    }
    ::setenv(kProgramFolderVariable, path_.c_str(), 1);
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    if (hadPrevious_)
        ::setenv(kProgramFolderVariable, previous_.c_str(), 1);
    else
        ::unsetenv(kProgramFolderVariable);
}

std::string ListTree(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        names.push_back(std::filesystem::relative(it->path(), path).string());
    // Directory order is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names)
        out += n + "\n";
    return out;
}
