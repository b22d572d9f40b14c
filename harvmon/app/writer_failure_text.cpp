/*
 * Turns a failed write into a line of text from the string table and, where wanted, shows it in a
 * message box through the app's host.
 */
#include "harvmon/app/writer_failure_text.h"

#include "harvmon/app/gleanor_strings.h"
#include "ui/failure_cause.h"
#include "ui/win_app.h"

namespace {

// By WriterStep.
constexpr uint32_t kStepTexts[] = {IDS_WRITE_STEP_CREATE_FOLDER, IDS_WRITE_STEP_OPEN,  IDS_WRITE_STEP_CREATE,
                                   IDS_WRITE_STEP_WRITE,         IDS_WRITE_STEP_CLOSE, IDS_WRITE_STEP_COUNT,
                                   IDS_READ_STEP,                IDS_WRITE_STEP_IN_FOLDER};

} // namespace

QString WriterFailureText(const CStringTable& strings, const WriterFailure& failure)
{
    // A step outside the table, a negative one included since the cast makes it huge, gets the
    // text of the write step.
    const size_t step = static_cast<size_t>(failure.step);
    const uint32_t text = step < std::size(kStepTexts) ? kStepTexts[step] : IDS_WRITE_STEP_WRITE;
    // The path is the file system's bytes: shown as far as they are text.
    return FileFailureText(strings, text, failure.path, failure.error);
}

// Takes the failure's line from WriterFailureText and returns the host's answer unchanged.
int WriterFailureBox(const CWinApp& app, QWidget* owner, uint32_t textId, const WriterFailure& failure, unsigned type)
{
    MessageBoxRequest box;
    box.owner = owner;
    box.textId = textId;
    box.text = app.Strings().Text(textId);
    if (failure.error != 0)
        box.text += QLatin1Char('\n') + WriterFailureText(app.Strings(), failure);
    box.caption = app.Caption();
    box.type = type;
    return app.Host().MessageBox(box);
}
