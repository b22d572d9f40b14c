#include "Pulsewick/failure_text.h"

#include "Pulsewick/pulsewick_strings.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"
#include "ui/win_app.h"

QString PortFailureCause(const CStringTable& strings, const PortOpenFailure& failure)
{
    switch (failure.cause) {
    case PortCause::none:
        break;
    case PortCause::system:
        return FailureCause(failure.error, strings.Language());
    case PortCause::notASerialLine:
        return strings.Text(IDS_CAUSE_NOT_SERIAL_LINE);
    case PortCause::oneAndHalfStopBits:
        return strings.Text(IDS_CAUSE_ONE_AND_HALF_STOP_BITS);
    case PortCause::settingsNotTaken:
        return strings.Text(IDS_CAUSE_SETTINGS_NOT_TAKEN);
    }
    return {};
}

int MessageBoxWithCause(const CWinApp& app, QWidget* owner, uint32_t textId, std::string_view name,
                        const QString& cause)
{
    MessageBoxRequest box;
    box.owner = owner;
    box.text = app.Strings().Text(textId);
    if (!cause.isEmpty())
        box.text += QLatin1Char('\n') + FileNameToScreen(name) + QStringLiteral(": ") + cause;
    box.caption = app.Caption();
    box.textId = textId;
    return app.Host().MessageBox(box);
}
