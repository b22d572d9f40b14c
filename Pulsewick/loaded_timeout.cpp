#include "Pulsewick/loaded_timeout.h"

#include <algorithm>

#include "Pulsewick/pulsewick_strings.h"
#include "ui/dialog.h"
#include "ui/win_app.h"

void BringLoadedTimeoutIntoRange(CDialog& page, int& timeout, int32_t upper)
{
    const int loaded = timeout;
    timeout = std::clamp<int>(loaded, 0, upper);
    if (timeout == loaded)
        return;
    const CWinApp& app = page.App();
    MessageBoxRequest request;
    request.owner = &page;
    request.text = app.Strings().Text(IDS_TIMEOUT_OUT_OF_RANGE).arg(loaded).arg(upper).arg(timeout);
    request.caption = app.Caption();
    request.textId = IDS_TIMEOUT_OUT_OF_RANGE;
    app.Host().MessageBox(request);
}
