#pragma once
// The window layer's side of the shared classes' messages: a request by string id is
// shown through the application's dialog host with the application's string table, owned
// by the sink's window when the request asks for an owner.
#include "common/message_sink.h"

class CWinApp;
class QWidget;

class CWindowMessageSink : public MessageSink {
public:
    // The window may be none (a program that has no window yet).
    CWindowMessageSink(const CWinApp& app, QWidget* window) : app_(app), window_(window) {}

    void ShowMessage(const MessageRequest& request) override;

private:
    const CWinApp& app_;
    QWidget* window_;
};
