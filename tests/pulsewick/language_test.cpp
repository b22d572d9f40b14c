// The string tables: the main dialog's captions in English and in Japanese.
#include <QAction>

#include "Pulsewick/pulsewick_strings.h"
#include "tests/pulsewick/pulsewick_fixture.h"
#include "ui/menu.h"

namespace {

// A control's id and the text it must show in each language, as UTF-8 bytes.
struct Caption {
    int id;
    const char* english;
    const char* japanese;
};

// The expected texts are spelled out here instead of being looked up in the string table, so an
// unintended change to a table entry fails the test.
constexpr Caption kMainCaptions[] = {
    {IDC_PARTNER_LABEL, "Communication Partner", "通信相手"},
    {IDC_CHECKSUM_GROUP, "CheckSum", "チェックサム"},
    {IDC_CHECKSUM_AUTO, "Auto", "自動"},
    {IDC_CHECKSUM_MANUAL, "Manual", "手動"},
    {IDC_CHECKSUM_FIX, "FIX(@@)", "固定(@@)"},
    {IDC_SENDING_HINT, "Sending Command :  *Remove to Header<:>, ByteCounter And Terminator<CR>",
     "送信コマンド :  ※ヘッダ<:>、バイトカウンタ、ターミネータ<CR>は除いてください"},
    {IDC_SEND, "Command Send", "コマンド送信"},
    {IDC_STATUS_LABEL, "Situation:", "状況:"},
    {IDC_ANSWER_LABEL, "Command Recv", "コマンド受信"},
    {IDC_CLOSE, "Close", "閉じる"},
    {IDC_STATUS, "The transmission is standing by.", "送信待機中です。"},
};

// Joins the program fixture with a language parameter, so each TEST_P body runs once per language
// and reads its own through GetParam.
class Language : public PulsewickTest, public ::testing::WithParamInterface<LanguageId> {};

TEST_P(Language, TheMainDialogsCaptions)
{
    const bool japanese = GetParam() == LanguageId::Japanese;
    const auto text = [japanese](const char* english, const char* inJapanese) {
        return QString::fromUtf8(japanese ? inJapanese : english);
    };
    // The language is fixed when the app is made, so this has to come before RunProgram shows the
    // dialog.
    app_ = MakeApp(GetParam());
    EXPECT_TRUE(RunProgram([&](CPulsewickDlg& dialog) {
        for (const Caption& c : kMainCaptions)
            EXPECT_EQ(dialog.GetDlgItemText(c.id), text(c.english, c.japanese)) << c.id;
        EXPECT_EQ(dialog.Menu()->Popup(0)->text(), text("Setting", "設定"));
        EXPECT_EQ(dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->text(),
                  text("Communication Setting...", "通信設定..."));
        EXPECT_EQ(dialog.Menu()->Item(IDM_ABOUTBOX)->text(), text("&About...", "バージョン情報(&A)..."));
        // An empty command brings up a message instead of being sent; host_ records it, and it is
        // checked after the run, trailing blank included.
        Send(dialog, QString());
    }));
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, text("The command is not set. ", "コマンドが設定されていません。 "));
}

INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, Language, ::testing::Values(LanguageId::English, LanguageId::Japanese));

// Every string in both languages, with the same printf placeholders, each id once.
TEST(StringTable, EveryStringInBothLanguages)
{
    std::vector<uint32_t> ids;
    for (const StringEntry& e : PulsewickStrings()) {
        ids.push_back(e.id);
        ASSERT_NE(e.english, nullptr);
        ASSERT_NE(e.japanese, nullptr) << e.id;
        EXPECT_STRNE(e.english, "") << e.id;
        EXPECT_STRNE(e.japanese, "") << e.id;
        // Collects the character behind each '%' in order, so "%d of %s" gives "ds". The order
        // matters because printf takes its arguments by position. Stepping over that character
        // keeps the second '%' of "%%" from starting another placeholder, and a '%' at the very
        // end is skipped.
        const auto placeholders = [](const char* text) {
            std::string found;
            for (const char* p = text; *p; ++p)
                if (*p == '%' && p[1])
                    found += *++p;
            return found;
        };
        EXPECT_EQ(placeholders(e.english), placeholders(e.japanese)) << e.id;
    }
    // Sorting puts equal ids side by side, where adjacent_find sees them; the binary_search below
    // relies on the same order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // The status numbers of an exchange are strings of the table.
    for (const uint32_t status : {10u, 11u, 12u, 105u, 106u, 107u, 108u, 109u})
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), status)) << status;
}

} // namespace
