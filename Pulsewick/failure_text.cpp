/*
 * Turns a recorded failure into a text in the interface's language and adds it to a message box.
 * An empty text stands for an unknown cause, and MessageBoxWithCause then shows the plain message
 * without the name, so callers can pass the result on untested.
 */
#include "Pulsewick/failure_text.h"

#include "Pulsewick/pulsewick_strings.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"
#include "ui/win_app.h"

QString PortFailureCause(const CStringTable& strings, const PortOpenFailure& failure)
{
    // There is no default label, so a compiler can warn when a new cause has no case. The return
    // after the switch serves `none` and a value outside the enumeration.
    switch (failure.cause) {
    case PortCause::none:
        break;
    case PortCause::system:
        return FailureCause(failure.error, strings.Language());
    case PortCause::notASerialLine:
        return strings.Text(IDS_CAUSE_NOT_SERIAL_LINE);
    case PortCause::notAListedPort:
        return strings.Text(IDS_CAUSE_NOT_LISTED_PORT);
    case PortCause::oneAndHalfStopBits:
        return strings.Text(IDS_CAUSE_ONE_AND_HALF_STOP_BITS);
    case PortCause::settingsNotTaken:
        return strings.Text(IDS_CAUSE_SETTINGS_NOT_TAKEN);
    }
    return {};
}

QString SettingReadFailureCause(const CStringTable& strings, const SettingReadFailure& failure)
{
    switch (failure.cause) {
    case SettingReadCause::none:
        break;
    case SettingReadCause::system:
        return FailureCause(failure.error, strings.Language());
    case SettingReadCause::tooLarge:
        return strings.Text(IDS_CAUSE_TOO_LARGE_FOR_SETTINGS).arg(kSettingFileLimit);
    case SettingReadCause::noSignalTypeBlock:
        return strings.Text(IDS_CAUSE_NO_SIGNAL_TYPE_BLOCK);
    case SettingReadCause::valueOutOfRange:
        return strings.Text(IDS_CAUSE_VALUE_OUT_OF_RANGE);
    }
    return {};
}

int MessageBoxWithCause(const CWinApp& app, QWidget* owner, uint32_t textId, std::string_view name,
                        const QString& cause)
{
    MessageBoxRequest box;
    box.owner = owner;
    box.text = app.Strings().Text(textId);
    // A port "ttyS0" with the cause "X" adds the line "ttyS0: X"; the line break belongs to the
    // added part, so none is left dangling when the cause is empty.
    if (!cause.isEmpty())
        box.text += QLatin1Char('\n') + FileNameToScreen(name) + QStringLiteral(": ") + cause;
    box.caption = app.Caption();
    box.textId = textId;
    return app.Host().MessageBox(box);
}
