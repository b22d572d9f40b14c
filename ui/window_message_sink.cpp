/*
 * Turns message requests and file failures into boxes shown by the application's host, with
 * TextAfterFailure wording both.
 */
#include "ui/window_message_sink.h"

#include "ui/failure_cause.h"
#include "ui/screen_text.h"
#include "ui/win_app.h"

// Returns the host's answer, so a caller can ask a question through `type`.
int MessageBoxAfterFailure(const CWinApp& app, QWidget* owner, uint32_t textId, const FileFailure& failure,
                           unsigned type, const QString& caption)
{
    MessageBoxRequest box;
    box.owner = owner;
    box.text = TextAfterFailure(app.Strings(), textId, failure);
    box.caption = caption.isEmpty() ? app.Caption() : caption;
    box.type = type;
    box.textId = textId;
    return app.Host().MessageBox(box);
}

void CWindowMessageSink::ShowMessage(const MessageRequest& request)
{
    MessageBoxRequest box;
    // An owner other than Caller gives a box without a parent window.
    box.owner = request.owner == MessageOwner::Caller ? window_ : nullptr;
    // The prefix names files and folders: their bytes as the file system holds them.
    box.text = FileNameToScreen(request.prefix) + TextAfterFailure(app_.Strings(), request.textId, request.failure);
    // Caption id 0 stands for the program's caption; another id missing from the table gives an
    // empty caption.
    box.caption = request.captionId != 0 ? app_.Strings().Text(request.captionId) : app_.Caption();
    box.type = MB_OK;
    box.textId = request.textId;
    app_.Host().MessageBox(box);
}
