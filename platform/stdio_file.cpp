/*
 * Reads and writes text by lines, either through a C stream or in a string held in memory, with
 * the same calls for both. Text written to a file gets CR LF line ends and gathers in a buffer
 * until the piece is large enough for the stream; closing writes the rest. Opening closes what was
 * open before, and a failed write is remembered until the next successful open.
 */
#include "platform/stdio_file.h"

#include <cstring>
#include <fcntl.h>

#include "platform/files.h"

CStdioFile::~CStdioFile()
{
    Close();
}

std::FILE* OpenFileStream(const std::string& path, int flags, mode_t mode)
{
    UniqueFd fd = OpenRegularFile(path, flags, mode);
    if (!fd)
        return nullptr;
    const int access = flags & O_ACCMODE;
    // fdopen truncates nothing, even with "wb": emptying the file is left to O_TRUNC in the flags.
    // The mode has to agree with the access the descriptor was opened with, so O_WRONLY | O_APPEND
    // gives "ab".
    const char* streamMode = access == O_RDONLY ? "rb" : access == O_WRONLY ? ((flags & O_APPEND) ? "ab" : "wb") : "r+b";
    std::FILE* file = ::fdopen(fd.Get(), streamMode);
    // When fdopen fails, fd still holds the descriptor and closes it on return.
    if (file)
        static_cast<void>(fd.Release()); // the stream owns it now
    return file;
}

bool CStdioFile::Open(const std::string& path, Mode mode)
{
    Close();
    // Created files get the mode fopen would give them.
    const int flags = mode == modeRead    ? O_RDONLY
                      : mode == modeWrite ? O_WRONLY | O_CREAT | O_TRUNC
                                          : O_WRONLY | O_CREAT | O_EXCL;
    file_ = OpenFileStream(path, flags);
    good_ = file_ != nullptr;
    return good_;
}

void CStdioFile::OpenMemoryWrite(size_t room)
{
    Close();
    inMemory_ = true;
    good_ = true;
    memory_.clear();
    memory_.reserve(room);
    memoryPos_ = 0;
}

void CStdioFile::OpenMemoryRead(std::string text)
{
    OpenMemoryWrite();
    memory_ = std::move(text);
}

bool CStdioFile::Close()
{
    // Only the flag is dropped: memory_ stays, so the text can still be taken after closing.
    inMemory_ = false;
    if (!file_)
        return good_;
    // Pending text must reach the stream before fclose, whose own flush may be the first to report
    // a full disk.
    WritePending();
    if (std::fclose(file_) != 0)
        good_ = false;
    file_ = nullptr;
    return good_;
}

void CStdioFile::WriteString(std::string_view text)
{
    if (inMemory_) {
        memory_.append(text);
        return;
    }
    if (!file_)
        return;
    // Gathered here with CR LF line ends and handed to the stream in large pieces: a document
    // is written as many short texts, and a call into the stream costs more than a copy.
    AppendCrLfText(pending_, text);
    if (pending_.size() >= kPendingLimit)
        WritePending();
}

void CStdioFile::WritePending()
{
    if (!pending_.empty() && std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size())
        good_ = false;
    pending_.clear();
}

bool CStdioFile::ReadString(std::string& line)
{
    line.clear();
    bool sawNewline = false;
    if (inMemory_) {
        // A text ending in "\n" gives no empty line after it. "a\r\nb" gives "a" with memoryPos_
        // at 3, then "b" with it at 4, then false.
        if (memoryPos_ >= memory_.size())
            return false;
        const size_t nl = memory_.find('\n', memoryPos_);
        const size_t end = nl == std::string::npos ? memory_.size() : nl;
        line.assign(memory_, memoryPos_, end - memoryPos_);
        sawNewline = nl != std::string::npos;
        memoryPos_ = sawNewline ? nl + 1 : end;
    } else {
        if (!file_)
            return false;
        int c;
        bool any = false;
        while ((c = std::getc(file_)) != EOF) {
            any = true;
            if (c == '\n') {
                sawNewline = true;
                break;
            }
            line.push_back(static_cast<char>(c));
        }
        // An empty line has read its "\n" and so set any; only the end of the file leaves it
        // false.
        if (!any)
            return false;
    }
    if (sawNewline && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines)
{
    CStdioFile file;
    if (!file.Open(path, CStdioFile::modeRead))
        return false;
    lines.clear();
    for (std::string line; file.ReadString(line);)
        lines.push_back(line);
    return file.Close();
}

void AppendCrLfText(std::string& out, std::string_view text)
{
    // Whole spans between the line ends: a character at a time costs many times more.
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const auto* nl = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (!nl) {
            out.append(at, static_cast<size_t>(end - at));
            break;
        }
        out.append(at, static_cast<size_t>(nl - at));
        out.append("\r\n", 2);
        at = nl + 1;
    }
}
