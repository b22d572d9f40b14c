#include "dll/document/temporary_document.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/name_chars.h"

TemporaryDocument::~TemporaryDocument()
{
    Remove();
}

bool TemporaryDocument::Create(const std::string& target)
{
    Remove();
    static std::atomic<uint32_t> counter{0};
    const std::string folder = FolderOf(target);
    const std::string name(NamePrefix(FileNameOf(target), 200));
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = Format("%s.%s.tmp-%d-%08x%08x", folder.c_str(), name.c_str(), static_cast<int>(::getpid()),
                                  counter.fetch_add(1, std::memory_order_relaxed), random());
        if (file_.Open(path, CStdioFile::modeCreateNew)) {
            path_ = std::move(path);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TemporaryDocument::Replace(const std::string& target)
{
    if (path_.empty() || !file_.Close() || std::rename(path_.c_str(), target.c_str()) != 0) {
        Remove();
        return false;
    }
    path_.clear();
    return true;
}

void TemporaryDocument::Remove()
{
    if (path_.empty())
        return;
    file_.Close();
    ::unlink(path_.c_str());
    path_.clear();
}
