// The column-definition file read through the ReadSetupFile export of the loaded library.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/format.h"
#include "tests/dll/service_exports.h"
#include "tests/support/temp_folder.h"

namespace {

// One record as "type|moduleNo|moduleName|modelNo|name|size|from|to|negative".
std::string ItemText(const ResultItemDef& item)
{
    return Format("%d|%d|%s|%s|%s|%d|%d|%d|%d", item.type, item.moduleNo, item.moduleName, item.modelNo, item.name,
                  item.size, item.columnFrom, item.columnTo, item.negative);
}

struct SetupCase {
    const char* label;
    std::string contents;
    int result;
    std::vector<std::string> items;
};

class ColumnDefinitionFile : public BoundServices<> {
protected:
    // Writes the file, reads it through the export into a list that holds a stale record.
    int Read(const std::string& contents)
    {
        const std::string path = folder_.Path() + "setfile.csv";
        EXPECT_TRUE(WriteWholeFile(path, contents));
        items_.assign(1, ResultItemDef{});
        items_[0].type = 99;
        return exports_.readSetupFile(path.c_str(), &items_);
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> texts;
        for (const ResultItemDef& item : items_)
            texts.push_back(ItemText(item));
        return texts;
    }
    void ExpectReads(std::span<const SetupCase> cases)
    {
        for (const SetupCase& c : cases) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(Read(c.contents), c.result);
            EXPECT_EQ(Items(), c.items);
        }
    }

    TempFolder folder_;
    ResultItemList items_;
};

TEST_F(ColumnDefinitionFile, ReadsRecordsByTheHeaderColumns)
{
    const SetupCase cases[] = {
        {"every keyword", ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n3,12,GSearch,RDA410,Score,4,10:13\r\n", 1,
         {"3|12|GSearch|RDA410|Score|4|10|13|0"}},
        {"negative column range, absent keywords read 0 and empty", ";NAME,COLUMN\r\nWidth,-2:7\r\n", 1,
         {"0|0|||Width|0|2|7|1"}},
        {"keywords in another order, other words ignored", ";COLUMN,X,NAME,TYPE\r\n5:6,skip,Area,2\r\n", 1,
         {"2|0|||Area|0|5|6|0"}},
        {"the last header counts for every data line, also those before it",
         "5,x\r\n;NAME,SIZE\r\n6,y\r\n;SIZE,NAME\r\n", 1, {"0|0|||x|5|0|0|0", "0|0|||y|6|0|0|0"}},
        {"an empty line is a data line", ";NAME\r\n\r\nA\r\n", 1, {"0|0||||0|0|0|0", "0|0|||A|0|0|0|0"}},
        {"a line missing the keyword's column", ";TYPE,NAME\r\n7\r\n", 1, {"7|0||||0|0|0|0"}},
        {"keywords compared after trailing blanks are removed", ";NAME  ,SIZE\t\r\nA,3\r\n", 1, {"0|0|||A|3|0|0|0"}},
        {"keywords compared case-sensitively, leading blanks kept", ";name, SIZE,NAME\r\nA,3,B\r\n", 1,
         {"0|0|||B|0|0|0|0"}},
        {"the header ends at its first empty word", ";NAME,,SIZE\r\nA,,3\r\n", 1, {"0|0|||A|0|0|0|0"}},
        {"a repeated keyword takes its last column", ";NAME,NAME\r\nA,B\r\n", 1, {"0|0|||B|0|0|0|0"}},
        {"column range without its second part", ";COLUMN\r\n5\r\n", 1, {"0|0||||0|5|0|0"}},
        {"only the first '-' is the sign", ";COLUMN\r\n--3:4\r\n", 1, {"0|0||||0|-3|4|1"}},
        {"numbers read as atol", ";TYPE,SIZE\r\n 12ab,99999999999\r\n", 1, {"12|0||||2147483647|0|0|0"}},
        {"lines ending in LF alone", ";NAME\nA\nB\n", 1, {"0|0|||A|0|0|0|0", "0|0|||B|0|0|0|0"}},
        {"header holding nothing but ';'", ";\r\nA\r\n", 0, {}},
        {"a later empty header wins", ";NAME\r\nA\r\n;\r\n", 0, {}},
        {"no header line", "NAME\r\nA\r\n", 0, {}},
        {"empty file", "", 0, {}},
    };
    ExpectReads(cases);
}

TEST_F(ColumnDefinitionFile, MissingFileOrListReadsNothing)
{
    items_.assign(2, ResultItemDef{});
    EXPECT_EQ(exports_.readSetupFile((folder_.Path() + "absent.csv").c_str(), &items_), 0);
    EXPECT_TRUE(items_.empty());
    items_.assign(2, ResultItemDef{});
    EXPECT_EQ(exports_.readSetupFile(nullptr, &items_), 0);
    EXPECT_TRUE(items_.empty());
    EXPECT_EQ(exports_.readSetupFile(folder_.Path().c_str(), &items_), 0); // a folder is no file
    const std::string path = folder_.Path() + "setfile.csv";
    ASSERT_TRUE(WriteWholeFile(path, ";NAME\r\nA\r\n"));
    EXPECT_EQ(exports_.readSetupFile(path.c_str(), nullptr), 0);
}

// A named pipe in the file's place is no file: the call returns at once with 0 instead of
// waiting for a writer. Should it wait, the test opens the pipe's other end after a generous
// bound, so that the wait ends and the test fails instead of hanging.
TEST_F(ColumnDefinitionFile, ANamedPipeInTheFilesPlaceReturnsAtOnce)
{
    const std::string pipe = folder_.Path() + "setfile.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    items_.assign(1, ResultItemDef{});
    std::promise<int> done;
    std::future<int> result = done.get_future();
    std::thread reader([&] { done.set_value(exports_.readSetupFile(pipe.c_str(), &items_)); });
    const bool returned = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    reader.join();
    EXPECT_TRUE(returned) << "ReadSetupFile waited on the pipe";
    EXPECT_EQ(result.get(), 0);
    EXPECT_TRUE(items_.empty());
}

// A text longer than its 63-character field is cut, on a character boundary.
TEST_F(ColumnDefinitionFile, LongTextsAreCut)
{
    const std::string ascii70(70, 'n');
    const std::string name62(62, 'n');
    const std::string hiragana = "\x82\xA0";
    const SetupCase cases[] = {
        {"70 characters", ";NAME,MODULENAME,MODELNO\r\n" + ascii70 + "," + ascii70 + "," + ascii70 + "\r\n", 1,
         {"0|0|" + std::string(63, 'n') + "|" + std::string(63, 'n') + "|" + std::string(63, 'n') + "|0|0|0|0"}},
        {"exactly 63 characters", ";NAME\r\n" + std::string(63, 'n') + "\r\n", 1,
         {"0|0|||" + std::string(63, 'n') + "|0|0|0|0"}},
        {"a double-byte character across the limit is left out", ";NAME\r\n" + name62 + hiragana + "\r\n", 1,
         {"0|0|||" + name62 + "|0|0|0|0"}},
        {"a double-byte character ending at the limit is kept", ";NAME\r\n" + std::string(61, 'n') + hiragana + "\r\n", 1,
         {"0|0|||" + std::string(61, 'n') + hiragana + "|0|0|0|0"}},
    };
    ExpectReads(cases);
}

TEST_F(ColumnDefinitionFile, TruncatedFilesReadWhatTheyHold)
{
    const SetupCase cases[] = {
        {"last line without line end", ";NAME,COLUMN\r\nWidth,-2:7", 1, {"0|0|||Width|0|2|7|1"}},
        {"cut between CR and LF", ";NAME,COLUMN\r\nWidth,-2:7\r", 1, {"0|0|||Width|0|2|7|1"}},
        {"cut inside the header", ";NAME,COL", 1, {}},
        {"cut inside a double-byte character", ";NAME\r\nA\x82", 1, {"0|0|||A\x82|0|0|0|0"}},
    };
    ExpectReads(cases);
}

// A file that is not text: each line is read as text, which ends at its first zero byte.
TEST_F(ColumnDefinitionFile, BinaryFilesReadAsText)
{
    std::string noise;
    for (int i = 0; i < 4096; ++i)
        noise.push_back(static_cast<char>((i * 131 + 7) % 256));
    const std::string withoutHeader = [&] {
        std::string s = noise;
        for (char& c : s)
            if (c == ';')
                c = 'x';
        return s;
    }();
    const SetupCase cases[] = {
        {"zero byte inside a value", ";NAME,SIZE\r\nAB" + std::string(1, '\0') + "CD,4\r\n", 1, {"0|0|||AB|0|0|0|0"}},
        {"zero byte inside the header", ";SIZE" + std::string(1, '\0') + ",NAME\r\n4,A\r\n", 1, {"0|0||||4|0|0|0"}},
        {"zero byte before the ';'", std::string(1, '\0') + ";NAME\r\n", 0, {}},
        {"noise without a header", withoutHeader, 0, {}},
    };
    ExpectReads(cases);
    // Noise behind a header gives one record per line, whatever the lines hold.
    const std::string contents = ";TYPE,NAME,COLUMN\r\n" + noise;
    size_t lines = 1;
    for (char c : noise)
        lines += c == '\n';
    EXPECT_EQ(Read(contents), 1);
    EXPECT_EQ(items_.size(), lines);
}

// A huge file reads in time proportional to its size: a header of 300,000 words is walked
// once, not once per word, and a megabyte value is cut to its field.
TEST_F(ColumnDefinitionFile, HugeFilesReadInOneWalk)
{
    std::string header = ";";
    for (int i = 0; i < 300000; ++i)
        header += "W" + std::to_string(i) + ",";
    header += "NAME,SIZE\r\n";
    std::string data(300000, ',');
    data += std::string(1 << 20, 'v') + ",8\r\n";
    std::string contents = header + data;
    for (int i = 0; i < 100000; ++i)
        contents += "\r\n";
    EXPECT_EQ(Read(contents), 1);
    ASSERT_EQ(items_.size(), 100001u);
    EXPECT_EQ(ItemText(items_[0]), "0|0|||" + std::string(63, 'v') + "|8|0|0|0");
    EXPECT_EQ(ItemText(items_[100000]), "0|0||||0|0|0|0");
}

} // namespace
