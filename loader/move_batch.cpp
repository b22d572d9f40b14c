#include "loader/move_batch.h"

#include <cerrno>
#include <cstdio>

#include "link/file_util.h"

bool CMoveBatch::Move(const std::string& from, const std::string& to, uint32_t actionId, const std::string& told)
{
    if (!Ok())
        return false;
    if (util_.CreateFolderPath(to) && std::rename(from.c_str(), to.c_str()) == 0) {
        done_.emplace_back(from, to);
        return true;
    }
    const int error = errno;
    failure_ = {actionId, told, error};
    failed_ = true;
    return false;
}

void CMoveBatch::Fail(const FileFailure& failure)
{
    failure_ = failure;
    failed_ = true;
}

bool CMoveBatch::Undo()
{
    bool undone = true;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it)
        undone = std::rename(it->second.c_str(), it->first.c_str()) == 0 && undone;
    done_.clear();
    return undone;
}
