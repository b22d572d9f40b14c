#include "harvmon/app/writer_failure_text.h"

#include "harvmon/app/gleanor_strings.h"
#include "ui/failure_cause.h"

namespace {

// By WriterStep.
constexpr uint32_t kStepTexts[] = {IDS_WRITE_STEP_CREATE_FOLDER, IDS_WRITE_STEP_OPEN,  IDS_WRITE_STEP_CREATE,
                                   IDS_WRITE_STEP_WRITE,         IDS_WRITE_STEP_CLOSE, IDS_WRITE_STEP_COUNT};

} // namespace

QString WriterFailureText(const CStringTable& strings, const WriterFailure& failure)
{
    const size_t step = static_cast<size_t>(failure.step);
    const uint32_t text = step < std::size(kStepTexts) ? kStepTexts[step] : IDS_WRITE_STEP_WRITE;
    // The path is the file system's bytes: shown as far as they are text.
    return FileFailureText(strings, text, failure.path, failure.error);
}
