#include "Pulsewick/loaded_timeout.h"

#include <algorithm>

#include "platform/numbers.h"
#include "ui/screen_text.h"
#include "ui/win_app.h"

void BringLoadedTimeoutIntoRange(const CWinApp& app, QWidget* owner, uint32_t textId, int& timeout,
                                 const std::string& asRead, int32_t upper)
{
    const int loaded = timeout;
    timeout = std::clamp<int>(loaded, 0, upper);
    if (timeout == loaded)
        return;
    // A number past the 32-bit range reads as its nearer end: the user is shown the text that
    // was read, not that end.
    const QString read =
        !asRead.empty() && ParseLong32(asRead) == loaded ? Cp932ToScreen(asRead) : QString::number(loaded);
    MessageBoxRequest request;
    request.owner = owner;
    request.text = app.Strings().Text(textId).arg(read, QString::number(upper), QString::number(timeout));
    request.caption = app.Caption();
    request.textId = textId;
    app.Host().MessageBox(request);
}
