#pragma once
// The hidden file a setting document is written to beside its target (a replacement of the
// target, platform/file_replace.h): it takes the target's place only once whole (Replace),
// with what the file it replaces was (mode, owner and group), and on every other way out, one
// thrown included, it goes. A failure leaves its cause in errno.
#include <string>

#include "platform/file_replace.h"
#include "platform/stdio_file.h"

class TemporaryDocument {
public:
    TemporaryDocument() = default;
    ~TemporaryDocument();
    TemporaryDocument(const TemporaryDocument&) = delete;
    TemporaryDocument& operator=(const TemporaryDocument&) = delete;

    // A new hidden file beside target (a link followed to the file it names), opened for
    // writing; false when none can be made or a named pipe, a device or a folder stands at
    // the target. A new document takes the mode a plain create gives.
    bool Create(const std::string& target);
    CStdioFile& File() { return file_; }
    // Closes the file and puts it in the place of the target given to Create; the file goes
    // when either fails.
    bool Replace(const std::string& target);

private:
    void Remove();

    FileReplacement replacement_;
    CStdioFile file_;
};
