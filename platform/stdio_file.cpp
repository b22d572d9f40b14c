#include "platform/stdio_file.h"

CStdioFile::~CStdioFile()
{
    Close();
}

bool CStdioFile::Open(const std::string& path, Mode mode)
{
    Close();
    file_ = std::fopen(path.c_str(), mode == modeRead ? "rbe" : mode == modeWrite ? "wbe" : "wbxe");
    good_ = file_ != nullptr;
    return good_;
}

void CStdioFile::OpenMemoryWrite()
{
    Close();
    inMemory_ = true;
    good_ = true;
    memory_.clear();
    memoryPos_ = 0;
}

void CStdioFile::OpenMemoryRead(std::string text)
{
    OpenMemoryWrite();
    memory_ = std::move(text);
}

bool CStdioFile::Close()
{
    inMemory_ = false;
    if (!file_)
        return good_;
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
    // One write per call: the text with each line end turned into CR LF in a buffer that
    // lives as long as the thread, since a document is written as many short lines.
    thread_local std::string converted;
    converted.clear();
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        converted.append(text.data() + start, end - start);
        if (nl == std::string_view::npos)
            break;
        converted.append("\r\n");
        start = nl + 1;
    }
    if (!converted.empty() && std::fwrite(converted.data(), 1, converted.size(), file_) != converted.size())
        good_ = false;
}

bool CStdioFile::ReadString(std::string& line)
{
    line.clear();
    bool sawNewline = false;
    if (inMemory_) {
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
