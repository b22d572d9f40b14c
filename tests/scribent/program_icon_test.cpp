// scribent's main dialog carries the program's icon.
#include "tests/scribent/scribent_fixture.h"
#include "tests/support/program_icon_check.h"

namespace {

TEST_F(ScribentTest, TheMainDialogCarriesTheProgramsIcon)
{
    ASSERT_TRUE(RunProgram([](CScribentDlg& dialog) { ExpectProgramIcon(dialog.windowIcon()); }));
}

} // namespace
