#pragma once
// What the shared classes ask of a message box. They never show one themselves: they hand
// the request to a MessageSink, which the window layer implements with its string tables
// (and a test implements to see what was asked). The sink stands for the caller's window.
#include <cstdint>
#include <string>
#include <string_view>

enum class MessageOwner {
    None,   // shown without an owner window
    Caller, // owned by the caller's window (the sink)
};

// A file that could not be handled: what could not be done to it (the id of a text that takes
// the name as %1), its path as the file system holds it, and the system's error number. The
// window layer words it in the user's language, cause included, on a line of its own in front
// of the text.
struct FileFailure {
    uint32_t actionId = 0; // 0: no file failure
    std::string path;
    int error = 0;
};

struct MessageRequest {
    uint32_t textId = 0;         // string-table id of the text
    uint32_t captionId = 0;      // string-table id of the caption; 0: no caption
    MessageOwner owner = MessageOwner::None;
    std::string prefix;          // file names (as the file system holds them) in front of the text; usually empty
    std::string_view englishText; // the English table's text of textId
    FileFailure failure;          // shown between prefix and text when it names an action

    // The English message as shown: prefix and text (a file failure is worded by the window
    // layer and is not part of it).
    std::string EnglishMessage() const { return prefix + std::string(englishText); }
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the message with an OK button and returns when it is closed.
    virtual void ShowMessage(const MessageRequest& request) = 0;
};
