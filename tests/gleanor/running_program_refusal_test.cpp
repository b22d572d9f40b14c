// gleanor started beside a program it must not run beside: the loader, the outside program
// "online", or a gleanor that holds the program's lock. The one box it shows names the
// reason in the program's language, and no window opens.
#include <QString>

#include "harvmon/app/gleanor_strings.h"
#include "platform/named_lock.h"
#include "tests/gleanor/gleanor_fixture.h"

namespace {

TEST_F(GleanorTest, ARefusedStartSaysWhichProgramRunsInEachLanguage)
{
    struct Case {
        const char* held;
        LanguageId language;
        uint32_t textId;
        const char* text;
    };
    const Case cases[] = {
        {"loader", LanguageId::English, IDS_EXECUTING, "loader.exe is executing"},
        {"online", LanguageId::English, IDS_EXECUTING, "online.exe is executing"},
        {"gleanor", LanguageId::English, IDS_EXECUTION_ERROR, "Execution Error"},
        {"loader", LanguageId::Japanese, IDS_EXECUTING, "loader.exe が実行中です"},
        {"online", LanguageId::Japanese, IDS_EXECUTING, "online.exe が実行中です"},
        {"gleanor", LanguageId::Japanese, IDS_EXECUTION_ERROR, "実行エラー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NamedLock held;
        ASSERT_EQ(held.Create(c.held), NamedLock::CreateResult::Created);
        host_.ClearMessages();
        CGleanorApp app(host_, c.language);
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        EXPECT_TRUE(host_.ModalDialogs().empty()) << "no window opens";
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.textId});
        const MessageBoxRequest& box = host_.Messages()[0];
        EXPECT_EQ(box.text, QString::fromUtf8(c.text));
        EXPECT_EQ(box.caption, QStringLiteral("Data gleanor")) << "the program's name stands as the caption";
        EXPECT_EQ(box.owner, nullptr);
    }
}

} // namespace
