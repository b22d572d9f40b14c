#include "ui/window_message_sink.h"

#include "ui/failure_cause.h"
#include "ui/screen_text.h"
#include "ui/win_app.h"

void CWindowMessageSink::ShowMessage(const MessageRequest& request)
{
    MessageBoxRequest box;
    box.owner = request.owner == MessageOwner::Caller ? window_ : nullptr;
    // The prefix names files and folders: their bytes as the file system holds them.
    box.text = FileNameToScreen(request.prefix);
    if (const FileFailure& failure = request.failure; failure.actionId != 0)
        box.text += FileFailureText(app_.Strings(), failure.actionId, failure.path, failure.error) + QLatin1Char('\n');
    box.text += app_.Strings().Text(request.textId);
    box.caption = request.captionId != 0 ? app_.Strings().Text(request.captionId) : app_.Caption();
    box.type = MB_OK;
    box.textId = request.textId;
    app_.Host().MessageBox(box);
}
