/*
 * Holds the label table to fixed texts, to exact code page 932 bytes and to rules that its rows
 * must keep. Texts are read in two ways: GetLabelText takes an id, even one outside the table, and
 * is expected to answer from the Japanese column, while LabelTable is indexed directly where the
 * English column or a whole sweep is wanted. Utf8 makes the stored bytes comparable with the
 * literals here, and Conversions picks out the printf parts so that the two columns of a row can
 * be compared.
 */
#include "dll/tables/label_table.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace {

// The failure is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value. The empty string lets the caller go on, yet a malformed cell still fails the test, even
// where an empty text is what the caller expects, as for row 1772.
std::string Utf8(const char* cp932)
{
    const auto text = Cp932ToUtf8(cp932);
    EXPECT_TRUE(text) << "label text is not valid code page 932";
    return text.value_or("");
}

TEST(LabelTable, DocumentCaptions)
{
    EXPECT_EQ(Utf8(GetLabelText(76)), "品種番号");
    EXPECT_STREQ(GetLabelText(1772), "");
    EXPECT_NE(GetLabelText(1772), nullptr);
    EXPECT_STREQ(GetLabelText(590), " ");
    EXPECT_STREQ(GetLabelText(113), " 75%");
    EXPECT_EQ(Utf8(GetLabelText(1916)), "はじめに");
    // The captions above are those of column 0: id 76 gives 品種番号, where column 1 holds "Object
    // type number".
    EXPECT_EQ(LabelLanguage, 0);
}

TEST(LabelTable, IdsOutsideTheTableGiveTheEmptyText)
{
    // Both sides of the id range are tried, up to the largest 32-bit int, where a bounds check
    // that first added to the id would overflow.
    for (int id : {-1, -1000, kNoLabel, 5000, 2147483647})
        EXPECT_STREQ(GetLabelText(id), "") << id;
}

TEST(LabelTable, CodePage932Bytes)
{
    // The stored bytes are compared without Utf8, so a mistake in the conversion cannot hide a
    // wrong cell. A literal is split where a digit follows a byte escape, because a hex escape
    // takes in every hex digit behind it: "\x89" "1" is two characters, while "\x891" would be one
    // value too large for a char.
    EXPECT_STREQ(GetLabelText(76), "\x95\x69\x8E\xED\x94\xD4\x8D\x86");                  // 品種番号
    EXPECT_STREQ(GetLabelText(1821), "\x83\xCA\x6D");                                      // μm
    EXPECT_STREQ(GetLabelText(601), "\x83\x82\x83\x57\x83\x85\x81\x5B\x83\x8B M%03d(%s)"); // モジュール
    EXPECT_STREQ(LabelTable[1429].text[1], "\x8C\xBE\x8C\xEA");                           // 言語
    // The full-width tilde and the half-width middle dot are code page 932's own characters.
    EXPECT_STREQ(GetLabelText(100), "\x83\x4A\x83\x81\x83\x89" "1\x81\x60" "2"); // カメラ1～2
    EXPECT_STREQ(LabelTable[1500].text[1], "[Un execuse\xA5Un regist]");
}

// The id indexes LabelTable with no check, so it must lie from 0 to kLabelCount - 1. The texts are
// UTF-8, japanese for column 0 and english for column 1.
struct GivenRow {
    int id;
    const char* japanese;
    const char* english;
};

// The rows whose two texts are fixed by the documents the sensors' users know.
const GivenRow kGivenRows[] = {
    {0, "ここに日本語を書いてください", "Write english, here."},
    {1, "無効", "Invalid"},
    {2, "有効", "Valid"},
    {3, "する", "On"},
    {4, "しない", "Off"},
    {5, "あり", "Enabled"},
    {6, "なし", "Disabled"},
    {66, "モジュール設定", "Module settings"},
    {67, "スケール設定", "Scale settings"},
    {70, "出力設定", "Output settings"},
    {71, "総合判定設定", "Total evaluation settings"},
    {72, "データ出力設定", "Data output settings"},
    {73, "画像出力設定", "Image output settings"},
    {76, "品種番号", "Object type number"},
    {83, "判定値選択", "Select an evaluation value"},
    {84, "計測値選択", "Select mesrmnt"},
    {86, "計測項目選択", "Select an item to measure"},
    {87, "運転画面設定", "Operation screen settings"},
    {116, "表示ウィンドウ設定", "Window settings"},
    {117, "全ウィンドウ表示時の表示ウィンドウ選択", "Window selection when all windows are displayed"},
    {120, "マイクロPLC設定", "Micro PLC settings"},
    {121, "表示選択設定", "Display settings"},
    {126, "ズーム設定", "Display zoom settings"},
    {137, "カスタム表示設定", "Custom display settings"},
    {168, "画像メモリ設定", "Image memory setting"},
    {171, "統計設定", "Statistics settings"},
    {173, "モジュール選択", "Select module"},
    {196, "変更許可項目選択", "Update when be running"},
    {292, "品種", "OBJECT TYPE"},
    {343, "ヴェルモ", "VELMO"},
    {590, " ", ""},
    {601, "モジュール M%03d(%s)", "Insert Module M%03d(%s)"},
    {626, "ショートカットメニュー", "Shortcut menu"},
    {774, "システム設定", "System setting"},
    {942, "ピクセル", "Pixel"},
    {1208, "データグリーナーソフト", "Data gleanor software"},
    {1251, "カメラ設定", "Camera settings"},
    {1255, "IO設定", "IO settings"},
    {1263, "シリアル設定", "Serial settings"},
    {1266, "PLCリンク設定", "PLC link settings"},
    {1269, "ヴェルモPLC設定", "Velmo PLC settings"},
    {1270, "ヴェルモPLC設定エラー", "Velmo PLC setting error"},
    {1275, "イーサネット設定", "Ethernet settings"},
    {1276, "スタートアップ設定", "Startup settings"},
    {1277, "パスワード設定", "Password entry"},
    {1278, "エラー処理設定", "Error in the process settings"},
    {1280, "基準画像保存設定", "Reference image settings"},
    {1306, "RD-A410C6", "RD-A410C6"},
    {1307, "RD-A410C7", "RD-A410C7"},
    {1308, "RD-A430C1", "RD-A430C1"},
    {1309, "RD-A430C2", "RD-A430C2"},
    {1319, "", "edit now is initialized."},
    {1343, "ms", "ms"},
    {1344, "us", "us"},
    {1345, "μs", "μs"},
    {1388, "ヴェルモ(COM)", "VELMO(COM)"},
    {1389, "ヴェルモ(LINK)", "VELMO(LINK)"},
    {1416, "データグリーナーポート", "Data gleanor port"},
    {1429, "Language", "言語"},
    {1431, "ヴェルモ", "Velmo"},
    {1433, "日本語", "日本語"},
    {1457, "年", "Year"},
    {1458, "月", "Month"},
    {1459, "日", "Day"},
    {1460, "時", "Hour"},
    {1461, "分", "Minute"},
    {1462, "秒", "Second"},
    {1668, "画素", "Pixel"},
    {1772, "", ""},
    {1819, "RDA430E4が正しく接続されていません。", "RDA430E4 is not connected definitely."},
    {1821, "μm", "μm"},
    {1822, "mm", "mm"},
    {1823, "cm", "cm"},
    {1824, "m", "m"},
    {1906, "システム変数設定", "System variable setting"},
    {1907, "モジュール変数設定", "Module variable setting"},
    {1916, "はじめに", "First setting"},
    // Captions of the module writers' value lines.
    {884, "指定", "Specification"},
    {902, "設定形状", "Setting sharp"},
};

TEST(LabelTable, GivenRowsAreExact)
{
    for (const GivenRow& row : kGivenRows) {
        EXPECT_EQ(Utf8(LabelTable[row.id].text[0]), row.japanese) << row.id;
        EXPECT_EQ(Utf8(LabelTable[row.id].text[1]), row.english) << row.id;
    }
}

// The module-type names of Lux, ASearch, CSearch and Defect print what the module list
// prints for the same types, so a module reads alike in every section of the document.
TEST(LabelTable, ModuleTypeNamesReadAsTheModuleListCaptions)
{
    const struct {
        int name, caption;
    } pairs[] = {{418, 349}, {407, 382}, {410, 385}, {411, 386}};
    for (const auto& p : pairs) {
        // Both cells are code page 932, so they can be compared byte for byte. The second check
        // keeps a pair from passing merely because both captions are empty.
        EXPECT_STREQ(LabelTable[p.name].text[0], LabelTable[p.caption].text[0]) << p.name << " / " << p.caption;
        EXPECT_STRNE(LabelTable[p.name].text[0], "") << p.name;
    }
    EXPECT_EQ(Utf8(GetLabelText(418)), "補正");
    EXPECT_EQ(Utf8(LabelTable[418].text[1]), "LUX"); // the English column keeps the module's own word
}

// The printf conversions of a text: '%', flags, width, precision, length and a conversion
// letter. A '%' not followed by that shape (" 75%", "% t") is a literal percent sign, and so
// is "%%".
std::vector<std::string> Conversions(const std::string& text)
{
    // Callers pass UTF-8, where each byte of a Japanese character is 0x80 or above and so cannot
    // be taken for a flag, digit or letter. The space is a flag, as in printf: "% the" gets past
    // the space and the length "t" and is turned down only at "h".
    const std::string flags = "-+ 0#";
    const std::string letters = "diouxXfFeEgGaAcspn";
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // Stepping over the second percent sign keeps it from starting a conversion of its own:
        // "100%%d" holds none.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && flags.find(text[j]) != std::string::npos)
            ++j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j + 1 < text.size() && text[j] == '.' && std::isdigit(static_cast<unsigned char>(text[j + 1]))) {
            ++j;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
        }
        // The two-letter lengths come first: if "h" were tried before "hh", "%hhd" would stop at
        // its second h and be turned down. j is at most text.size(), which compare still accepts
        // as a position.
        for (const char* length : {"hh", "ll", "h", "l", "L", "j", "z", "t"}) {
            if (text.compare(j, std::strlen(length), length) == 0) {
                j += std::strlen(length);
                break;
            }
        }
        // On a match the scan resumes behind the letter. Otherwise i stays on the percent sign and
        // the scan goes on with the next character, so "%5%d" still yields "%d".
        if (j < text.size() && letters.find(text[j]) != std::string::npos) {
            found.push_back(text.substr(i, j - i + 1));
            i = j;
        }
    }
    return found;
}

TEST(LabelTable, EveryRowHasTheSameConversionsInBothColumns)
{
    int withConversions = 0;
    for (int id = 0; id < kLabelCount; ++id) {
        const std::string japanese = Utf8(LabelTable[id].text[0]);
        const std::string english = Utf8(LabelTable[id].text[1]);
        const auto conversions = Conversions(english);
        // The lists must agree in order and spelling, not just in number, because printf takes its
        // arguments in order: a column with "%s" and "%d" exchanged would read the wrong ones.
        EXPECT_EQ(Conversions(japanese), conversions) << id << ": " << japanese << " / " << english;
        withConversions += !conversions.empty();
    }
    // Without this count the sweep would also pass if Conversions found nothing anywhere. The
    // lines below it check Conversions itself on fixed texts.
    EXPECT_GT(withConversions, 30); // "%d", "%s", "M%03d(%s)" rows exist
    EXPECT_TRUE(Conversions(" 75%").empty());
    EXPECT_TRUE(Conversions("Overwrite % the memory image").empty());
    EXPECT_EQ(Conversions("M%03d(%s) %-5.2f"), (std::vector<std::string>{"%03d", "%s", "%-5.2f"}));
    EXPECT_EQ(Conversions("100%%d %ld"), (std::vector<std::string>{"%ld"}));
}

TEST(LabelTable, NoTextIsMissing)
{
    // The null checks are needed besides the comparisons with "", since EXPECT_STRNE treats a null
    // pointer as different from an empty string and would pass. Row 1319 may be empty only in
    // Japanese, row 590 only in English, where its Japanese cell is a single space, and row 1772
    // in both.
    for (int id = 0; id < kLabelCount; ++id) {
        ASSERT_NE(LabelTable[id].text[0], nullptr) << id;
        ASSERT_NE(LabelTable[id].text[1], nullptr) << id;
        // Only the rows known to be empty are empty.
        if (id != 1319 && id != 1772) {
            EXPECT_STRNE(LabelTable[id].text[0], "") << id;
        }
        if (id != 590 && id != 1772) {
            EXPECT_STRNE(LabelTable[id].text[1], "") << id;
        }
    }
}

} // namespace
