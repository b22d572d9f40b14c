/*
 * Provides disk and environment state for fuzz runs: a scratch folder made once per process,
 * sub-folders emptied for reuse, and sorted listings that a caller compares before and after a
 * run. A failing mkdtemp aborts the process, while emptying and listing report no file-system
 * errors to the caller.
 */
#include "fuzz/fuzz_helpers.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/files.h"

namespace fs = std::filesystem;

const fs::path& FuzzScratch()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "rda410-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so made points into that string and is
        // copied into a path before it goes.
        const char* made = mkdtemp(pattern.data());
        if (!made)
            std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(FuzzScratch(), ec);
        });
        return fs::path(made);
    }();
    return folder;
}

void EmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is itself replaced and its
    // target keeps its contents.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) {
        fs::remove_all(folder, ec);
        fs::create_directories(folder, ec);
        return;
    }
    // A folder in place is kept: only what lies in it goes.
    std::vector<fs::path> entries;
    // Paths are gathered first because removing entries during the iteration could upset it.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        entries.push_back(e.path());
    for (const fs::path& p : entries)
        fs::remove_all(p, ec);
}

FolderSnapshot Snapshot(const fs::path& folder)
{
    FolderSnapshot files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string contents;
        if (it->is_symlink(ec))
            contents = "-> " + fs::read_symlink(it->path(), ec).string();
        else if (it->is_regular_file(ec))
            ReadWholeFile(it->path().string(), contents);
        files.emplace_back(it->path().lexically_relative(folder).string(), std::move(contents));
    }
    // Directory order is unspecified; sorting makes equal contents compare equal.
    std::sort(files.begin(), files.end());
    return files;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name)
{
    // The old value is copied before setenv can invalidate getenv's pointer; an unset variable
    // leaves previous_ empty, unlike one set to "".
    if (const char* old = std::getenv(name))
        previous_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (previous_)
        setenv(name_, previous_->c_str(), 1);
    else
        unsetenv(name_);
}
