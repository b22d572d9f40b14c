// Reading .dat files back: whole records in the writer's layout, and files cut or corrupted,
// whose records end where the damage begins with a note.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/little_endian.h"
#include "harvmon/result_data_file.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// Builds result data files as raw bytes, so that the readers are checked against a layout spelled
// out here and not against the program's own writer. A record is a 20-byte header, eight
// little-endian words of arrival time and a 32-bit data length, followed by the data. The tests
// join such records and pass them to the parser directly, or write them to a temporary folder for
// the functions that read files. From there the path goes on to the information files beside a
// record and to the store that a replay fills.
std::string Record(const SystemTime& time, const std::string& data, uint32_t length)
{
    std::string bytes(20, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    const uint16_t words[] = {time.year, time.month, time.dayOfWeek, time.day,
                              time.hour, time.minute, time.second, time.milliseconds};
    for (size_t i = 0; i < 8; ++i)
        PutLe16(p + 2 * i, words[i]);
    // The length comes from the parameter and not from the data, so a damage case can state a
    // length that disagrees with the bytes that follow.
    PutLe32(p + 16, length);
    return bytes + data;
}

// Makes a well-formed record, whose stated length is the size of its data.
std::string Record(const SystemTime& time, const std::string& data)
{
    return Record(time, data, static_cast<uint32_t>(data.size()));
}

// Joins 200 records into one image and parses it in a single call, so an error in stepping from
// one record to the next shifts those after it and shows up as well.
TEST(ResultDataFile, RecordsRoundTripWithEveryFieldValue)
{
    // The fixed seed gives the same records on each run, so a failure can be repeated.
    std::mt19937 random(37);
    std::vector<StoredRecord> written;
    std::string bytes;
    for (int i = 0; i < 200; ++i) {
        StoredRecord record;
        uint16_t* fields[] = {&record.arrival.year,   &record.arrival.month,  &record.arrival.dayOfWeek,
                              &record.arrival.day,    &record.arrival.hour,   &record.arrival.minute,
                              &record.arrival.second, &record.arrival.milliseconds};
        // The first record has 0xFFFF in all eight time fields and the later ones random words.
        // The parser must therefore hand back impossible dates unchanged and not take them for
        // damage.
        for (uint16_t* field : fields)
            *field = static_cast<uint16_t>(i == 0 ? 0xFFFF : random());
        // Sizes run from 1 to 300. Zero is left out because a stated length of 0 counts as damage.
        record.data.resize(1 + random() % 300);
        // Random bytes include zeros and values above 0x7F, so data handled as zero-terminated
        // text would come back short.
        for (char& c : record.data)
            c = static_cast<char>(random());
        bytes += Record(record.arrival, record.data);
        written.push_back(record);
    }
    std::vector<StoredRecord> read;
    std::string note;
    ASSERT_TRUE(ParseResultDataFile(bytes, read, &note)) << note;
    // The loop below indexes both vectors by the size of one, so unequal sizes have to stop the
    // test here.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].arrival, written[i].arrival) << i;
        EXPECT_EQ(read[i].data, written[i].data) << i;
    }
    EXPECT_TRUE(ParseResultDataFile("", read)) << "an empty file holds no record";
}

// Puts each kind of damage behind two whole records and checks three things: the parse fails, the
// two records survive, and the note names the place and the cause.
TEST(ResultDataFile, DamageEndsTheRecordsWithANote)
{
    const SystemTime time {2024, 3, 2, 5, 10, 15, 7, 45};
    // One whole record is 20 + 6 = 26 bytes, so two of them put the start of the damage at byte
    // 52.
    const std::string whole = Record(time, "abcdef");
    struct Case {
        const char* what;
        std::string tail;
        const char* noted;
    };
    // Cutting at 23 leaves the header and 3 of 6 data bytes, while 11 and 9 bytes are less than a
    // header. With a length of 0xFFFFFFFF, a bounds check that added the 20 header bytes in 32
    // bits would wrap round to 19 and accept it. The zero-length case has a whole record behind
    // it, which must not be picked up: reading does not resume after damage.
    const std::vector<Case> cases = {
        {"a record cut mid-data", Record(time, "abcdef").substr(0, 23), "says 6 bytes of data, 3 are left"},
        {"a header cut short", Record(time, "x").substr(0, 11), "cut short (11 bytes"},
        {"a length of 0xFFFFFFFF", Record(time, "abcdef", 0xFFFFFFFFu), "says 4294967295 bytes"},
        {"a length one past the end", Record(time, "abcdef", 7), "says 7 bytes of data, 6 are left"},
        {"a length of 0", Record(time, "", 0) + whole, "has a length of 0"},
        {"garbage bytes", std::string("\x01\x02garbage", 9), "cut short (9 bytes"},
    };
    for (const Case& c : cases) {
        std::vector<StoredRecord> read;
        std::string note;
        EXPECT_FALSE(ParseResultDataFile(whole + whole + c.tail, read, &note)) << c.what;
        EXPECT_EQ(read.size(), 2u) << c.what << ": the whole records before the damage are kept";
        // The note counts records from 1 and bytes from 0.
        EXPECT_NE(note.find("record 3 at byte 52"), std::string::npos) << c.what << ": " << note;
        EXPECT_NE(note.find(c.noted), std::string::npos) << c.what << ": " << note;
    }
}

TEST(ResultDataFile, AFileIsReadAndLeftAsItWas)
{
    TempFolder folder;
    const std::string path = folder.Path() + "001_0005_101507.dat";
    // One whole record of 24 bytes, then two stray bytes, too few for a second header.
    const std::string bytes = Record(SystemTime {2024, 3, 2, 5, 10, 15, 7, 45}, "data") + "\xFF\xFF";
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    std::vector<StoredRecord> read;
    std::string note;
    EXPECT_FALSE(ReadResultDataFile(path, read, &note));
    EXPECT_EQ(read.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // note begins with the file's path.
    EXPECT_EQ(note.rfind(path + ": record 2", 0), 0u) << note;
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    // The damaged tail is still on disk: reading does not trim the file to its whole records.
    EXPECT_EQ(after, bytes);
    EXPECT_FALSE(ReadResultDataFile(folder.Path() + "missing.dat", read, &note));
    EXPECT_FALSE(note.empty());
}

// Lists five names in the information file, of which only the two plain ones become paths. The
// names that lead through another folder are refused and counted, and the empty one is passed over
// without being counted, hence 2 and not 3.
TEST(ResultDataFile, ImagesBesideARecordStayInsideItsFolder)
{
    TempFolder folder;
    const SystemTime arrival {2024, 3, 2, 5, 10, 15, 7, 45};
    const std::string info = ImageInfoText("NG", "2024/03/05", "10:15:07",
                                           {"", "A001.bmp", "../../outside.bmp", "sub/B001.bmp", "C001.bmp"});
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "001_0005_101507_000002_image.inf", info));

    const StoredRecordFiles files = ReadStoredRecordFiles(LibraryBinder(), folder.Path(), 1, 5, arrival, 2);
    EXPECT_TRUE(files.hasInfo);
    EXPECT_EQ(files.info, info);
    // No image file was written, so the paths are built from the listed names without asking
    // whether the files exist. They keep the order of the list and take the same station, type,
    // time and number prefix as the information file.
    EXPECT_EQ(files.imagePaths, (std::vector<std::string> {folder.Path() + "001_0005_101507_000002_A001.bmp",
                                                           folder.Path() + "001_0005_101507_000002_C001.bmp"}));
    EXPECT_EQ(files.refusedNames, 2);

    // Record 3 has no information file of its own, and that of record 2 must not be taken for it.
    const StoredRecordFiles none = ReadStoredRecordFiles(LibraryBinder(), folder.Path(), 1, 5, arrival, 3);
    EXPECT_FALSE(none.hasInfo);
    EXPECT_TRUE(none.imagePaths.empty());
}

// The information file's name carries each number zero-padded to its width, and whole when
// it is wider (an arrival time from damaged bytes, a record past the millionth).
TEST(ResultDataFile, InformationFileNamesPadEachNumberAsPrintfDoes)
{
    struct Case {
        int station;
        int type;
        SystemTime arrival;
        int number;
    };
    // The rows cover values that fill their width, exceed it, or are negative. The fourth gives
    // 1234_12345_6553510065535_1234567_image.inf, and in the last the sign takes up one place of
    // the width: -01, -020 and -00003.
    const Case cases[] = {
        {1, 5, {2024, 3, 2, 5, 10, 15, 7, 45}, 2},
        {0, 0, {2024, 3, 2, 5, 0, 0, 0, 0}, 0},
        {999, 9999, {2024, 3, 2, 5, 23, 59, 59, 999}, 999999},
        {1234, 12345, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 100, 0xFFFF, 0xFFFF}, 1234567},
        {-1, -20, {2024, 3, 2, 5, 1, 2, 3, 0}, -3},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string name = Format("%03d_%04d_%02d%02d%02d_%06d_image.inf", c.station, c.type, c.arrival.hour,
                                        c.arrival.minute, c.arrival.second, c.number);
        ASSERT_TRUE(WriteWholeFile(folder.Path() + name, "x")) << name;
        // Made anew for each case, after the file is written, because the folder holds a different
        // file each time.
        CFolderNames names;
        // Each name is looked up twice, once without a listing and once through one. The cast
        // gives both list elements the same type, which the loop needs to deduce the list.
        for (CFolderNames* listing : {static_cast<CFolderNames*>(nullptr), &names}) {
            const StoredRecordFiles files =
                ReadStoredRecordFiles(LibraryBinder(), folder.Path(), c.station, c.type, c.arrival, c.number, listing);
            EXPECT_TRUE(files.hasInfo) << name;
            EXPECT_EQ(files.info, "x") << name;
        }
        // Removing the file leaves each lookup only its own case's file to find.
        ASSERT_TRUE(RemoveFile(folder.Path() + name));
    }
}

// The key, station 2 and type 7, is taken from the name of the data file. Two whole records reach
// the store although the call returns false for the cut third one.
TEST(ResultDataFile, AReplayFileFillsTheStoreUnderItsKeyUpToTheDamage)
{
    TempFolder folder;
    const SystemTime first {2024, 3, 2, 5, 10, 15, 7, 45};
    const SystemTime second {2024, 3, 2, 5, 10, 15, 9, 1};
    const std::string path = folder.Path() + "002_0007_101507.dat";
    ASSERT_TRUE(WriteWholeFile(path, Record(first, "one") + Record(second, "second") + Record(second, "cut").substr(0, 22)));
    const std::string info = ImageInfoText("OK", "2024/03/05", "10:15:09", {"A001.bmp"});
    // The information file is named after the record's own arrival second and its position counted
    // from 1, so it has 101509 and 000002 where the data file has 101507.
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "002_0007_101509_000002_image.inf", info));

    CResultStore store;
    int added = 0;
    std::string note;
    EXPECT_FALSE(ReadReplayFile(LibraryBinder(), path, store, added, &note));
    EXPECT_NE(note.find("record 3"), std::string::npos) << note;
    EXPECT_EQ(added, 2);
    EXPECT_EQ(store.GetRecordCount(2, 7), 2);
    ResultRecord record;
    ASSERT_EQ(store.GetRecordAt(2, 7, 0, &record), RESULT_STORE_OK);
    EXPECT_EQ(std::string(record.data, record.dataLength), "one");
    EXPECT_EQ(record.arrivalTime, first);
    EXPECT_EQ(record.imageInfoLength, 0u);
    ASSERT_EQ(store.GetRecordAt(2, 7, 1, &record), RESULT_STORE_OK);
    EXPECT_EQ(std::string(record.data, record.dataLength), "second");
    EXPECT_EQ(std::string(record.imageInfo, record.imageInfoLength), info);
    EXPECT_EQ(record.name, "image.inf");
    ASSERT_NE(record.images, nullptr);
    ASSERT_EQ(record.images->size(), 1u);
    EXPECT_EQ(record.images->front().fileName, folder.Path() + "002_0007_101509_000002_A001.bmp");

    // Names that are no result data file's: told as such, not as a file the system refused.
    for (const char* name : {"notes.dat", "02_0007_101507.dat", "002_0007_1015x7.dat", "1_2_100200.dat"}) {
        // The content is a valid record, so the name alone can be the reason for the refusal.
        ASSERT_TRUE(WriteWholeFile(folder.Path() + name, Record(first, "one")));
        ReplayFileCause cause;
        // Starts as true, so the check below passes only if the call clears it.
        bool opened = true;
        EXPECT_FALSE(ReadReplayFile(LibraryBinder(), folder.Path() + name, store, added, &note, &opened, nullptr, &cause))
            << name;
        // The count still holds 2 from the read above when the loop begins, so the call has to
        // reset it.
        EXPECT_EQ(added, 0) << name;
        EXPECT_FALSE(opened) << name;
        EXPECT_EQ(cause.fault, ReplayFileFault::NotNamed) << name;
        EXPECT_EQ(cause.failure.error, 0) << name;
    }
    EXPECT_EQ(store.GetRecordCount(2, 7), 2);
}

// A page read looks the information files up in one listing of the folder: what it adds to
// the store is what opening each record's file would add, damaged and refused names included.
TEST(ResultDataFile, AListedFolderGivesTheRecordsThatOpeningEachFileGives)
{
    TempFolder folder;
    const SystemTime first {2024, 3, 2, 5, 10, 15, 7, 45};
    const SystemTime second {2024, 3, 2, 5, 10, 15, 9, 1};
    const std::string path = folder.Path() + "002_0007_101507.dat";
    // Three whole records and a fourth cut after its header and one data byte.
    ASSERT_TRUE(WriteWholeFile(path, Record(first, "one") + Record(second, "two") + Record(second, "three") +
                                         Record(second, "cut").substr(0, 21)));
    const std::string firstInfo = folder.Path() + "002_0007_101507_000001_image.inf";
    ASSERT_TRUE(WriteWholeFile(firstInfo, ImageInfoText("OK", "2024/03/05", "10:15:07", {"A001.bmp"})));
    // An entry of the second record's name that cannot be read as a file.
    ASSERT_TRUE(CreateFolder(folder.Path() + "002_0007_101509_000002_image.inf"));
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "002_0007_101509_000003_image.inf",
                               ImageInfoText("NG", "2024/03/05", "10:15:09", {"../B001.bmp", "C001.bmp"})));

    CFolderNames names;
    // A false answer means the listing lacks the name and the open can be spared. A true answer
    // only means the file is worth trying, as with the folder made above under a file's name.
    EXPECT_TRUE(names.MayHold(folder.Path(), "002_0007_101507_000001_image.inf"));
    EXPECT_FALSE(names.MayHold(folder.Path(), "002_0007_101507_000004_image.inf"));
    EXPECT_TRUE(names.MayHold(folder.Path() + "missing/", "anything")) << "an unlisted folder leaves it to the open";

    CResultStore opened, listed;
    int openedAdded = 0, listedAdded = 0;
    std::string openedNote, listedNote;
    EXPECT_FALSE(ReadReplayFile(LibraryBinder(), path, opened, openedAdded, &openedNote));
    // The same listing object was just asked about another folder and must still answer correctly
    // for this one.
    EXPECT_FALSE(ReadReplayFile(LibraryBinder(), path, listed, listedAdded, &listedNote, nullptr, &names));
    EXPECT_EQ(listedNote, openedNote);
    ASSERT_EQ(listedAdded, 3);
    ASSERT_EQ(openedAdded, 3);
    for (int i = 0; i < 3; ++i) {
        ResultRecord a, b;
        ASSERT_EQ(opened.GetRecordAt(2, 7, i, &a), RESULT_STORE_OK);
        ASSERT_EQ(listed.GetRecordAt(2, 7, i, &b), RESULT_STORE_OK);
        EXPECT_EQ(std::string(b.data, b.dataLength), std::string(a.data, a.dataLength)) << i;
        EXPECT_EQ(b.arrivalTime, a.arrivalTime) << i;
        EXPECT_EQ(std::string(b.imageInfo, b.imageInfoLength), std::string(a.imageInfo, a.imageInfoLength)) << i;
        EXPECT_EQ(b.name, a.name) << i;
        std::vector<std::string> aImages, bImages;
        for (const ImageRecord& image : *a.images)
            aImages.push_back(image.fileName);
        for (const ImageRecord& image : *b.images)
            bImages.push_back(image.fileName);
        EXPECT_EQ(bImages, aImages) << i;
        // Only the middle record lacks information, since a folder stands at its name. This keeps
        // the comparisons above from passing on two equally empty results.
        EXPECT_EQ(b.imageInfoLength == 0, i == 1) << i;
    }
}

} // namespace
