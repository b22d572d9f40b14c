#pragma once
// What a failed write of gleanor's files could not do, on which path, and why: the result
// writer's tree and the display settings files alike. The window layer tells it in the
// interface's language (harvmon/app/writer_failure_text.h).
#include <string>
#include <string_view>
#include <vector>

// The step of a write that failed.
enum class WriterStep : int {
    CreateFolder, // a day, hour or settings-copy folder
    OpenFile,     // a pair's file kept from an earlier pass
    CreateFile,   // a pair's count file, or an image or information file
    WriteFile,
    CloseFile,
    WriteCount,   // the record count into a pair's count file
    ReadFile,     // a file read whole failed after it was opened
    MakeInFolder, // a file written whole: its folder takes no new file beside it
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

// Why a file written whole (WriteWholeFile) at path could not be written, the write having
// failed with error: the folder (MakeInFolder) where the folder, not the file, refuses the write
// (CheckReplace), else the file.
WriterFailure WholeFileFailure(const std::string& path, int error);

// Writes the file whole (WriteWholeFile); a failure is kept as WholeFileFailure tells it.
bool WriteWholeFileKept(const std::string& path, std::string_view contents, std::vector<WriterFailure>* failures);

// Reads the file whole; a failure is kept as KeptFailure keeps one, its step OpenFile when the
// file could not be opened and ReadFile when a read after the open failed, with the cause the
// failed call left (errno holds it still on return).
bool ReadWholeFileKept(const std::string& path, std::string& contents, std::vector<WriterFailure>* failures);
