// The shortcut menu section and the screen captions: menus built at the layout's offsets in
// PC order, printed with swap 0 and, after the object-type converter's conversion, with swap
// 1; the captions of every category against the screen category ranges.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dll/document/custom_menu_doc_writer.h"
#include "dll/document/screen_captions.h"
#include "dll/tables/label_table.h"
#include "dll/tables/screen_id_tables.h"
#include "tests/dll/document_objtype_test_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// Entries of 52 bytes start here, so entry 2 begins at 265852 + 104 = 265956. Within an entry the
// kind is at 0, the visible byte at 4, the name at 5 to 36, the screen at 40, the module at 44 and
// the entry's own index at 48.
constexpr size_t kMenuAt = 265852;
// Label number expected where a screen id has no caption, such as 141, 363 or -1.
constexpr int kEmpty = 1772;

// The defaults let a group be given by its first three values. Kind 1 opens a group and kind 2 is
// a menu; module -1 means the menu prints no module row.
struct Entry {
    int32_t kind;
    uint8_t visible;
    std::string name;
    int32_t screen = 0;
    int32_t module = -1;
};

// Places the entries one after another in PC order. Entries past the list keep kind 0, which
// prints nothing.
ObjtypeImage Menu(const std::vector<Entry>& entries)
{
    ObjtypeImage typ;
    for (size_t e = 0; e < entries.size(); ++e) {
        const size_t at = kMenuAt + 52 * e;
        typ.I32(at, entries[e].kind).U8(at + 4, entries[e].visible);
        // A name is cut at 32 bytes and gets no terminator, so it can't run into the screen number
        // at 40.
        for (size_t c = 0; c < entries[e].name.size() && c < 32; ++c)
            typ.U8(at + 5 + c, static_cast<uint8_t>(entries[e].name[c]));
        typ.I32(at + 40, entries[e].screen).I32(at + 44, entries[e].module).I32(at + 48, static_cast<int32_t>(e));
    }
    return typ;
}

// Prints at level 1, which is why the section heading is expected one cell in and the menu rows
// deeper.
std::vector<Cells> Rows(const std::vector<Entry>& entries)
{
    return ReadCsv(Menu(entries).Print(gSetCustomMenuDocWriter, 1));
}

// Label and dashes share one cell, so the heading is expected as ready text instead of a label
// number.
const std::string kHeading = "---" + std::string(GetLabelText(626)) + "---";

TEST(DocumentCustomMenu, GroupsAndMenus)
{
    // Thirty-two letters fill the name field and leave no terminator inside it; the group row
    // below still expects exactly these 32.
    const std::string full(32, 'N');
    // Group numbers count kind 1 entries alone: "G1,x" prints 0 and the 32-letter group prints 1,
    // although kinds 0 and 3 stand between them. A visible byte of 1 gives label 3, while 0 and 2
    // both give label 4. Module 5 prints as M005, and -1 leaves the row out.
    ExpectRows(Rows({
                   {2, 1, "Early", 7, -1},      // before any group: no Menu heading
                   {1, 1, "G1,x"},
                   {2, 1, "M1", 21, -1},
                   {0, 1, "none", 5, 3},        // nothing, the counter stays
                   {2, 2, "M2", 173, 5},
                   {3, 1, "max"},
                   {1, 0, full},
                   {2, 0, "M3", 141, 0},
                   {2, 1, "M4", 363, -1},
                   {2, 1, "M5", 500, 127},
                   {2, 1, "M6", -1, -1},
               }),
               {
                   {1, {kHeading}},
                   {3, {1829, "Early"}}, {3, {188, 3}}, {3, {88, 122}}, {0, {}},
                   {2, {629, "0"}}, {2, {188, 3}}, {2, {630, "G1,x"}},
                   {2, {"[" + std::string(GetLabelText(10)) + "]"}},
                   {3, {1829, "M1"}}, {3, {188, 3}}, {3, {88, 626}}, {0, {}},
                   {3, {1829, "M2"}}, {3, {188, 4}}, {3, {88, 409}}, {3, {1826, "M005"}}, {0, {}},
                   {2, {629, "1"}}, {2, {188, 4}}, {2, {630, full}},
                   {2, {"[" + std::string(GetLabelText(10)) + "]"}},
                   {3, {1829, "M3"}}, {3, {188, 4}}, {3, {88, kEmpty}}, {3, {1826, "M000"}}, {0, {}},
                   {3, {1829, "M4"}}, {3, {188, 3}}, {3, {88, kEmpty}}, {0, {}},
                   {3, {1829, "M5"}}, {3, {188, 3}}, {3, {88, kEmpty}}, {3, {1826, "M127"}}, {0, {}},
                   {3, {1829, "M6"}}, {3, {188, 3}}, {3, {88, kEmpty}}, {0, {}},
               });
}

TEST(DocumentCustomMenu, EmptyMenuPrintsItsHeading)
{
    // With every kind 0 the heading is still printed, so it doesn't depend on finding an entry.
    ExpectRows(Rows({}), {{1, {kHeading}}});
}

TEST(DocumentScreenCaptions, EveryCategoryViewAgainstItsRange)
{
    using View = int (*)(int64_t);
    // The names are matched as text against the category table, so each must equal its category
    // string exactly.
    const std::pair<const char*, View> views[] = {
        {"Mode", GetModeScreenCaption},         {"Run", GetRunScreenCaption},
        {"System", GetSystemScreenCaption},     {"Statistics", GetStatisticsScreenCaption},
        {"Retry", GetRetryScreenCaption},       {"File", GetFileScreenCaption},
        {"Diag", GetDiagScreenCaption},         {"Init", GetInitScreenCaption},
        {"Objtype", GetObjtypeScreenCaption},   {"Trigger", GetTriggerScreenCaption},
        {"Capture", GetCaptureScreenCaption},   {"Area", GetAreaScreenCaption},
        {"ASearch", GetASearchScreenCaption},   {"Blob", GetBlobScreenCaption},
        {"CSearch", GetCSearchScreenCaption},   {"Defect", GetDefectScreenCaption},
        {"Edge", GetEdgeScreenCaption},         {"Frame", GetFrameScreenCaption},
        {"Geometry", GetGeometryScreenCaption}, {"GSearch", GetGSearchScreenCaption},
        {"LSearch", GetLSearchScreenCaption},   {"Numeric", GetNumericScreenCaption},
        {"Pitch", GetPitchScreenCaption},       {"Point", GetPointScreenCaption},
        {"Shape", GetShapeScreenCaption},       {"Shift", GetShiftScreenCaption},
        {"Object", GetObjectScreenCaption},     {"Preprocess", GetPreprocessScreenCaption},
        {"Custom", GetCustomScreenCaption},     {"Common", GetCommonScreenCaption},
    };
    for (const auto& [category, view] : views) {
        SCOPED_TRACE(category);
        const ScreenCategoryEntry* range = nullptr;
        for (const ScreenCategoryEntry& c : ScreenCategoryTable())
            if (std::string(c.category) == category)
                range = &c;
        ASSERT_NE(range, nullptr);
        // Captions run from id 0 to 362, so -2 to 364 passes both ends by two. Inside a range the
        // view must agree with GetScreenCaption, which can itself give the empty label, as for
        // 141.
        for (int64_t id = -2; id <= 364; ++id) {
            const bool inside = id >= range->firstId && id <= range->lastId;
            ASSERT_EQ(view(id), inside ? GetScreenCaption(id) : kEmpty) << id;
        }
    }
    // A few captions as the screens are named, at the ends of the table and of categories.
    const std::pair<int64_t, int> captions[] = {
        {0, 841},   {5, 1351},  {21, 626},  {22, 214}, {116, 1776}, {117, 1670}, {141, kEmpty}, {168, 66},
        {173, 409}, {248, 1039}, {267, 173}, {341, 941}, {361, 93},  {362, 1916}, {363, kEmpty}, {-1, kEmpty},
    };
    // The loop above compares the caption functions with each other; these fixed pairs tie them to
    // actual label numbers.
    for (const auto& [id, label] : captions)
        EXPECT_EQ(GetScreenCaption(id), label) << id;
}

TEST(DocumentCustomMenu, RandomImagesStayInside)
{
    // The fixed seed repeats the same images on each run.
    std::mt19937 random(144);
    for (int round = 0; round < 6; ++round) {
        std::vector<uint8_t> image = RandomRecord(random, kTypBytes);
        // A heap block of exactly kTypBytes puts a read past the image outside the allocation,
        // where a memory checker can report it.
        auto exact = std::make_unique<uint8_t[]>(kTypBytes);
        std::memcpy(exact.get(), image.data(), kTypBytes);
        CStdioFile file;
        file.OpenMemoryWrite();
        // Even rounds read the random bytes as PC order and odd rounds as sensor order, without
        // converting them first.
        gSetCustomMenuDocWriter.Write(exact.get(), kTypBytes, &file, static_cast<BYTE>(round % 2), 0);
        ASSERT_FALSE(std::string(file.MemoryText()).empty());
    }
}

} // namespace
