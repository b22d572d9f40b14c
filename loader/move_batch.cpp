#include "loader/move_batch.h"

#include <cerrno>

#include "link/file_util.h"
#include "platform/file_replace.h"

bool CMoveBatch::Move(const std::string& from, const std::string& to, uint32_t actionId, const std::string& told)
{
    if (!Ok())
        return false;
    // A file that takes the place of one keeps what that one was (its mode, owner and group),
    // whether the one replaced still stands there or was moved aside by this batch before.
    std::string replaces = to;
    for (const auto& [was, aside] : done_)
        if (was == to)
            replaces = aside;
    if (util_.CreateFolderPath(to) && MovePath(from, to, replaces)) {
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
        undone = MovePath(it->second, it->first) && undone;
    done_.clear();
    return undone;
}
