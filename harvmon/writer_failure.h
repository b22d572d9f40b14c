#pragma once
// What a failed write of gleanor's files could not do, on which path, and why: the result
// writer's tree and the display settings files alike. The window layer tells it in the
// interface's language (harvmon/app/writer_failure_text.h).
#include <string>
#include <vector>

// The step of a write that failed.
enum class WriterStep : int {
    CreateFolder, // a day, hour or settings-copy folder
    OpenFile,     // a pair's file kept from an earlier pass
    CreateFile,   // a pair's count file, or an image or information file
    WriteFile,
    CloseFile,
    WriteCount,   // the record count into a pair's count file
};

// What a failed write could not do, on which path, and why (the errno of that step).
struct WriterFailure {
    WriterStep step = WriterStep::WriteFile;
    std::string path;
    int error = 0;
    // In English, for the log: "cannot create folder PATH: Read-only file system".
    std::string Text() const;
};

// Keeps a failed step's failure, with the errno it left, in failures where given; done as it came.
bool KeptFailure(bool done, WriterStep step, const std::string& path, std::vector<WriterFailure>* failures);
