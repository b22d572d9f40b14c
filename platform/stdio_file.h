#pragma once
// A text file in the manner the stored formats were written: lines end with CR LF on
// disk, the writer is given "\n", the reader returns lines without their line end.
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

// A stream on a path opened by OpenRegularFile (flags and mode as there: a named pipe or a
// device is refused at once); null when the open is refused.
std::FILE* OpenFileStream(const std::string& path, int flags, mode_t mode = 0666);

class CStdioFile {
public:
    // modeWrite creates or truncates; modeCreateNew creates a file that does not exist yet
    // (never one that another writer made first), with the mode a plain create gives.
    enum Mode { modeRead, modeWrite, modeCreateNew };

    CStdioFile() = default;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    bool Open(const std::string& path, Mode mode);
    // A file in memory: written text is kept as given ("\n" line ends) and read back by
    // MemoryText; OpenMemoryRead serves the lines of a text.
    // room: the bytes the text is expected to reach, held from the start.
    void OpenMemoryWrite(size_t room = 0);
    void OpenMemoryRead(std::string text);
    const std::string& MemoryText() const { return memory_; }
    // The text written so far, handed over; the file in memory is empty after.
    std::string TakeMemoryText() { return std::exchange(memory_, {}); }
    bool IsOpen() const { return file_ != nullptr || inMemory_; }
    // False when a write failed since Open; Close reports it too. Written text is held in
    // pieces of up to 64 KiB before it reaches the file: Close writes the rest.
    bool Good() const { return good_; }
    bool Close();

    // Writes the text with each "\n" turned into CR LF.
    void WriteString(std::string_view text);
    // The next line without its LF and the CR before it; false at the end of the file.
    bool ReadString(std::string& line);

private:
    std::FILE* file_ = nullptr;
    bool inMemory_ = false;
    std::string memory_;
    size_t memoryPos_ = 0;
    bool good_ = true;
    static constexpr size_t kPendingLimit = 64 * 1024;
    std::string pending_; // written text not yet handed to file_

    void WritePending();
};

// Appends the text with each "\n" turned into CR LF, as the file writer writes it.
void AppendCrLfText(std::string& out, std::string_view text);

// The lines of a text file without their line ends (CR LF or LF alone), in place of what the
// list held; false when the file cannot be opened (the list stays as it was) or read whole.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
