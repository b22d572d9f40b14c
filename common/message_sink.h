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

struct MessageRequest {
    uint32_t textId = 0;         // string-table id of the text
    uint32_t captionId = 0;      // string-table id of the caption; 0: no caption
    MessageOwner owner = MessageOwner::None;
    std::string prefix;          // shown in front of the text ("%s%s"); usually empty
    std::string_view englishText; // the English table's text of textId

    // The English message as shown: prefix and text.
    std::string EnglishMessage() const { return prefix + std::string(englishText); }
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the message with an OK button and returns when it is closed.
    virtual void ShowMessage(const MessageRequest& request) = 0;
};
