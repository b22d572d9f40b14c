#pragma once
// The hidden file a setting document is written to beside its target. It replaces the target
// only once whole (Replace); on every other way out, one thrown included, it goes.
#include <string>

#include "platform/stdio_file.h"

class TemporaryDocument {
public:
    TemporaryDocument() = default;
    ~TemporaryDocument();
    TemporaryDocument(const TemporaryDocument&) = delete;
    TemporaryDocument& operator=(const TemporaryDocument&) = delete;

    // A new hidden file beside target, opened for writing; false when none can be made.
    bool Create(const std::string& target);
    CStdioFile& File() { return file_; }
    // Closes the file and puts it in the target's place; the file goes when either fails.
    bool Replace(const std::string& target);
    const std::string& Path() const { return path_; }

private:
    void Remove();

    CStdioFile file_;
    std::string path_; // empty once gone or in the target's place
};
