// harvmon.ini through CHarvMonIni: the key table, every key's round trip, and the defaults
// the readers apply.
#include <string>

#include <gtest/gtest.h>

#include "harvmon/harvmon_ini.h"
#include "platform/files.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// The scoped program folder is set up anew for each test, so no key written by one test is seen by
// another.
class HarvMonIniTest : public ::testing::Test {
protected:
    static CHarvMonIni& Opened(CHarvMonIni& ini)
    {
        // Names the file and hands the same object back, which lets a test open and use it in one
        // expression. The expectation does not end the test when naming fails.
        EXPECT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        return ini;
    }
    // ASSERT_TRUE leaves only this helper on failure; the calling test is marked failed but runs
    // on.
    void WriteIni(const std::string& text) { ASSERT_TRUE(WriteWholeFile(program_.Path() + "harvmon.ini", text)); }

    ScopedProgramFolder program_;
};

TEST_F(HarvMonIniTest, FileAndSectionBesideTheProgram)
{
    CHarvMonIni ini;
    EXPECT_EQ(ini.SectionName(), "HarvMon");
    Opened(ini);
    EXPECT_EQ(ini.FullPath(), program_.Path() + "harvmon.ini");
}

TEST_F(HarvMonIniTest, KeyTable)
{
    // The position in this list is the option index, and the keys are compared letter for letter:
    // a reordered or respelled key would leave values already stored in a harvmon.ini unread.
    const char* keys[] = {
        "harvmon_opt_objtype",          "harvmon_opt_curstatus",          "harvmon_opt_autorenewal",
        "harvmon_opt_chk_result",       "harvmon_opt_chk_ngpic",          "harvmon_opt_smp_numonoff",
        "harvmon_opt_smp_num",          "harvmon_opt_byte_result",        "harvmon_opt_result_savepath",
        "harvmon_opt_result_roadpath",  "harvmon_opt_csv_savepath",       "harvmon_opt_output_savepath",
        "harvmon_opt_chk_csvhistgram",  "harvmon_opt_chk_csvtrendgraph",  "harvmon_opt_set_term",
        "harvmon_opt_set_type",         "harvmon_opt_set_imagecount",     "harvmon_opt_chk_imageok",
        "harvmon_opt_chk_imageng",      "harvmon_opt_chk_imageer",        "harvmon_opt_set_displaynum",
        "harvmon_opt_sendinterval_onoff", "harvmon_opt_sendinterval_num", "harvmon_opt_outputfile_chenge_timing",
        "harvmon_opt_outputfile_chenge_time", "harvmon_opt_outputfile_chenge_count",
    };
    // Ties the list to the option count of 26, which makes 25 the last valid index and 26 the
    // first one outside.
    static_assert(std::size(keys) == HARVMON_OPTION_COUNT);
    for (int i = 0; i < HARVMON_OPTION_COUNT; ++i)
        EXPECT_STREQ(HarvMonKey(i), keys[i]) << i;
    EXPECT_EQ(HarvMonKey(-1), nullptr);
    EXPECT_EQ(HarvMonKey(26), nullptr);

    // Each index writes its own key, in the section "HarvMon".
    CHarvMonIni ini;
    Opened(ini);
    // The values run from 1000 to 1025, one per key, so two indices sharing or swapping a key
    // would show up in the text.
    for (int i = 0; i < HARVMON_OPTION_COUNT; ++i)
        ASSERT_TRUE(ini.SetValue(i, 1000 + i));
    const std::string text = ReadFile(program_.Path() + "harvmon.ini");
    EXPECT_EQ(text.find("[HarvMon]"), 0u) << text;
    // The "=" belongs to the search: without it harvmon_opt_smp_num would also be found inside
    // harvmon_opt_smp_numonoff.
    for (int i = 0; i < HARVMON_OPTION_COUNT; ++i)
        EXPECT_NE(text.find(std::string(keys[i]) + "=" + std::to_string(1000 + i)), std::string::npos) << keys[i];
}

TEST_F(HarvMonIniTest, EveryKeyRoundTripsNumbersAndTexts)
{
    // Written by one object, read by another: nothing is cached.
    const int numbers[] = {0, 1, -1, 2147483647, -2147483647 - 1, 10000};
    for (int i = 0; i < HARVMON_OPTION_COUNT; ++i) {
        // The shifted index makes keys that draw the same base number differ: index 0 stores 0,
        // index 6 stores 0 ^ 1536 = 1536, and index 2 stores -1 ^ 512 = -513.
        const int value = numbers[static_cast<size_t>(i) % std::size(numbers)] ^ (i << 8);
        CHarvMonIni writer;
        ASSERT_TRUE(Opened(writer).SetValue(i, value));
        CHarvMonIni reader;
        EXPECT_EQ(Opened(reader).GetValue(i), value) << HarvMonKey(i);
    }
    const std::string texts[] = {"/home/user/result", "", "C:\\data\\csv", std::string(255, 'p'),
                                 "\x8c\x76\x91\xaa"}; // code page 932 bytes stay bytes
    // The five texts rotate over the 26 keys, each replacing the number the loop above left under
    // that key.
    for (int i = 0; i < HARVMON_OPTION_COUNT; ++i) {
        const std::string& text = texts[static_cast<size_t>(i) % std::size(texts)];
        CHarvMonIni writer;
        ASSERT_TRUE(Opened(writer).SetString(i, text));
        CHarvMonIni reader;
        // The starting text shows that the reader really stores its result, which matters most for
        // the empty text at index 1.
        std::string back = "untouched";
        EXPECT_TRUE(Opened(reader).GetString(i, back));
        EXPECT_EQ(back, text) << HarvMonKey(i);
    }
}

TEST_F(HarvMonIniTest, MissingKeysAndIndicesOutsideTheTable)
{
    CHarvMonIni ini;
    Opened(ini);
    for (int i = 0; i < HARVMON_OPTION_COUNT; ++i) {
        // Inside the table a missing key reads as 0, and as an empty text that overwrites what the
        // caller passed in, still with a true result.
        EXPECT_EQ(ini.GetValue(i), 0);
        std::string text = "x";
        EXPECT_TRUE(ini.GetString(i, text));
        EXPECT_EQ(text, "");
    }
    EXPECT_EQ(ListTree(program_.Path()), "") << "reading creates nothing";

    // Outside the table the calls also report success but have no effect. GetString leaves the
    // caller's text alone here, unlike for a missing key, where it empties it.
    for (int index : {-1, 26, 1000}) {
        EXPECT_TRUE(ini.SetValue(index, 5));
        EXPECT_TRUE(ini.SetString(index, "x"));
        EXPECT_EQ(ini.GetValue(index), 0);
        std::string text = "kept";
        EXPECT_TRUE(ini.GetString(index, text));
        EXPECT_EQ(text, "kept");
    }
    EXPECT_EQ(ListTree(program_.Path()), "") << "an index outside the table writes nothing";
}

TEST_F(HarvMonIniTest, ReaderDefaults)
{
    // One stored number goes through three independent readers. The line count replaces only 0, by
    // 1000; the interval keeps 3 to 10000 and otherwise gives 100; the page size is 2000 for 1,
    // 3000 for 2 and otherwise 1000.
    struct Case {
        int stored;
        int lines;
        int interval;
        int page;
    };
    const Case cases[] = {
        {0, 1000, 100, 1000},   {1, 1, 100, 2000},     {2, 2, 100, 3000},     {3, 3, 3, 1000},
        {20, 20, 20, 1000},     {10000, 10000, 10000, 1000}, {10001, 10001, 100, 1000},
        {20000, 20000, 100, 1000}, {-5, -5, 100, 1000}, {50000, 50000, 100, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutputFileLineCount(c.stored), c.lines) << c.stored;
        EXPECT_EQ(SendIntervalOrDefault(c.stored), c.interval) << c.stored;
        EXPECT_EQ(ReplayPageSize(c.stored), c.page) << c.stored;
    }
}

TEST_F(HarvMonIniTest, MissingLineCountAndPictureSettings)
{
    // The line count and the picture count are left out on purpose. The two zero flags must not
    // reach the first result, and the interval 2 lies just below the smallest value kept.
    WriteIni("[HarvMon]\r\nharvmon_opt_chk_imageok=0\r\nharvmon_opt_chk_imageng=0\r\nharvmon_opt_sendinterval_num=2\r\n");
    CHarvMonIni ini;
    Opened(ini);
    EXPECT_EQ(OutputFileLineCount(ini.GetValue(HARVMON_OUTPUTFILE_CHANGE_COUNT)), 1000);
    EXPECT_EQ(SendIntervalOrDefault(ini.GetValue(HARVMON_SENDINTERVAL_NUM)), 100);

    // No picture count: 4 pictures with every judgement shown, keys 17 to 19 not read.
    PictureSettings pictures = ReadPictureSettings(ini);
    EXPECT_EQ(pictures.count, 4);
    EXPECT_EQ(pictures.showOk, 1);
    EXPECT_EQ(pictures.showNg, 1);
    EXPECT_EQ(pictures.showEr, 1);

    // Once a count is stored the flags are read: OK and NG give the zeros of the file, which the
    // two SetValue calls must have preserved, and ER the 1 just written.
    ASSERT_TRUE(ini.SetValue(HARVMON_SET_IMAGECOUNT, 9));
    ASSERT_TRUE(ini.SetValue(HARVMON_CHK_IMAGEER, 1));
    pictures = ReadPictureSettings(ini);
    EXPECT_EQ(pictures.count, 9);
    EXPECT_EQ(pictures.showOk, 0);
    EXPECT_EQ(pictures.showNg, 0);
    EXPECT_EQ(pictures.showEr, 1);
}

} // namespace
