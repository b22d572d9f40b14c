#pragma once
// Renames that put a set of files in place together: each is made only while every one before
// it worked, and the ones made can be put back, last first. The first that fails says which
// file and why, for the message that tells it. A file moved into the place of another keeps
// what that one was (mode, owner and group), as every replaced file of the suite does.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/message_sink.h"

class CFileUtil;

class CMoveBatch {
public:
    explicit CMoveBatch(CFileUtil& util) : util_(util) {}

    // Moves `from` to `to`, making the folders of `to` first, unless a move of the batch
    // failed before. A failure is kept as `actionId` done to `told` (the name the user knows
    // the file by) with the system's cause. True while every move of the batch worked.
    bool Move(const std::string& from, const std::string& to, uint32_t actionId, const std::string& told);
    // A step before the moves that failed: the batch makes no move after it.
    void Fail(const FileFailure& failure);

    bool Ok() const { return failure_.actionId == 0 && !failed_; }
    const FileFailure& Failure() const { return failure_; }
    // Puts every move made back, last first; false when one cannot be put back.
    bool Undo();

private:
    CFileUtil& util_;
    std::vector<std::pair<std::string, std::string>> done_; // from, to; in the order made
    FileFailure failure_;
    bool failed_ = false;
};
