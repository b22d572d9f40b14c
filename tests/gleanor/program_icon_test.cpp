// gleanor's main dialog carries the program's icon.
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/program_icon_check.h"

namespace {

TEST_F(GleanorTest, TheMainDialogCarriesTheProgramsIcon)
{
    ASSERT_TRUE(RunProgram([](CGleanorDlg& dialog) { ExpectProgramIcon(dialog.windowIcon()); }));
}

} // namespace
