#pragma once
// The window layer's side of the shared classes' messages: a request by string id is
// shown through the application's dialog host with the application's string table, owned
// by the sink's window when the request asks for an owner.
#include <QString>

#include "common/message_sink.h"
#include "ui/dialog_host.h"

class CWinApp;
class QWidget;

// The window layer's own box after a failed file operation, worded as the sink words a
// request: the failure (when it names an action) on a line of its own in front of the text
// of `textId`, under `caption` (empty: the program's caption). The button and icon are `type`'s.
int MessageBoxAfterFailure(const CWinApp& app, QWidget* owner, uint32_t textId, const FileFailure& failure,
                           unsigned type = MB_OK, const QString& caption = {});

class CWindowMessageSink : public MessageSink {
public:
    // The window may be none (a program that has no window yet).
    CWindowMessageSink(const CWinApp& app, QWidget* window) : app_(app), window_(window) {}

    void ShowMessage(const MessageRequest& request) override;

private:
    const CWinApp& app_;
    QWidget* window_;
};
