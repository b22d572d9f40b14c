// gleanor's menu as a user meets it: every item that carries a check mark chosen as a click
// chooses it (the action triggered, never the handler called).
#include <QAction>

#include "harvmon/app/gleanor_resources.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/menu_walk.h"
#include "ui/menu.h"

namespace {

// The Mode items are a choice of one: choosing one marks it alone and shows its text;
// choosing the marked one again keeps its mark.
TEST_F(GleanorTest, EveryModeItemChosenAsAClickTakesTheMarkAlone)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        CMenu& menu = *dialog.Menu();
        const struct {
            int command;
            int mode;
            const char* text;
        } items[] = {
            {ID_MODE_DATA, COLLECT_DATA_SAVE, "Give Priority\nto DataSave"},
            {ID_MODE_NG_DATA, COLLECT_NG_DATA_SAVE, "Give Priority\nto NG DataSave"},
            {ID_MODE_GRAPH, COLLECT_GRAPH, "Give Priority\nto Graph"},
            {ID_MODE_OUTPUT, COLLECT_OUTPUT_DATA, "OutputData Save"},
        };
        std::vector<int> table;
        for (const auto& item : items)
            table.push_back(item.command);
        EXPECT_EQ(CheckableCommands(menu), table) << "every item with a mark has its row here";

        for (const auto& item : items) {
            for (const char* when : {"chosen", "chosen again"}) {
                QAction* action = menu.Item(item.command);
                ASSERT_NE(action, nullptr) << item.command;
                action->trigger();
                for (const auto& other : items)
                    EXPECT_EQ(menu.Item(other.command)->isChecked(), other.command == item.command)
                        << item.command << " " << when << ": mark of " << other.command;
                EXPECT_EQ(dialog.MarkedMode(), item.mode) << item.command << " " << when;
                EXPECT_EQ(dialog.GetDlgItemText(IDC_MODE_TEXT), item.text) << item.command << " " << when;
            }
        }
        // Only the mark moved: the display stays in replay until a setup or a start.
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        menu.Item(ID_MODE_GRAPH)->trigger();
        EXPECT_EQ(dialog.MarkedMode(), COLLECT_GRAPH);
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
