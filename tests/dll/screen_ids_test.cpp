// The screen identifier tables and the lookups between identifier and name.
#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "dll/tables/screen_id_tables.h"
#include "dll/tables/screen_ids.h"

namespace {

// Every category's first and last screen, as the sensor numbers them.
struct CategoryBounds {
    // Both bounds are inclusive, and a category with a single screen repeats the same identifier
    // and name in both halves, as Setting_Top does with 23.
    int32_t firstId;
    const char* firstName;
    int32_t lastId;
    const char* lastName;
};

// Rows stand in the order of the category table, because the test below pairs the two by index.
// Each row begins one above the previous row's last identifier: Mode ends at 5, so Run begins at
// 6.
constexpr CategoryBounds kBounds[] = {
    {0, "IDLE", 0, "IDLE"},
    {1, "Mode_Top", 5, "Mode_ModuleError"},
    {6, "Run_Top", 20, "Run_Message"},
    {21, "CustomMenu_Top", 22, "CustomMenu_ModuleError"},
    {23, "Setting_Top", 23, "Setting_Top"},
    {24, "System_Top", 54, "System_ValueSetting"},
    {55, "Statistics_Top", 60, "Statistics_ValueTrendGraph"},
    {61, "Retry_Top", 65, "Retry_ImageClear"},
    {66, "File_Top", 92, "File_ChangeMemCard"},
    {93, "Diag_Top", 108, "Diag_FlashROMCheckEnd"},
    {109, "Init_Top", 115, "Init_ConfirmDuringInit"},
    {116, "Reset_Top", 116, "Reset_Top"},
    {117, "VersionUp_Top", 117, "VersionUp_Top"},
    {118, "Objtype_Top", 167, "Objtype_DomainMoveModule"},
    {168, "Module_Top", 169, "Module_Error"},
    {170, "Trigger_Top", 172, "Trigger_Internal"},
    {173, "Capture_Top", 193, "Capture_RefimageRegister4"},
    {194, "Area_Top", 201, "Area_Judgement"},
    {202, "ASearch_Top", 206, "ASearch_Judgement"},
    {207, "Blob_Top", 217, "Blob_Judgement"},
    {218, "CSearch_Top", 227, "CSearch_Judgement"},
    {228, "Defect_Top", 237, "Defect_Judgement"},
    {238, "Edge_Top", 245, "Edge_Judgement"},
    {246, "Frame_Top", 254, "Frame_Judgement"},
    {255, "Geometry_Top", 258, "Geometry_Judgement"},
    {259, "GSearch_Top", 265, "GSearch_Judgement"},
    {266, "JPOut_Top", 267, "JPOut_Module"},
    {268, "Jump_Top", 269, "Jump_Module"},
    {270, "LSearch_Top", 275, "LSearch_Judgement"},
    {276, "Lux_Top", 277, "Lux_Judgement"},
    {278, "Numeric_Top", 282, "Numeric_SubTitute"},
    {283, "PIn_Top", 283, "PIn_Top"},
    {284, "Pitch_Top", 292, "Pitch_Judgement"},
    {293, "Point_Top", 301, "Point_Judgement"},
    {302, "Position_Top", 303, "Position_XY"},
    {304, "POut_Top", 304, "POut_Top"},
    {305, "Shape_Top", 314, "Shape_Judgement"},
    {315, "Shift_Top", 323, "Shift_Judgement"},
    {324, "Wait_Top", 324, "Wait_Top"},
    {325, "Object_Top", 327, "Object_Detail"},
    {328, "Preprocess_Top", 332, "Preprocess_BinaryThresholdHistogram"},
    {333, "Custom_Text", 338, "Custom_Grid"},
    {339, "Domain_Top", 339, "Domain_Top"},
    {340, "MaskDomain_Top", 340, "MaskDomain_Top"},
    {341, "Refpoint_Top", 341, "Refpoint_Top"},
    {342, "Common_RefimageTop", 361, "Common_DialogSub"},
    {362, "FirstSet_Top", 362, "FirstSet_Top"},
};

// Walks the categories in order and carries the expected next identifier along, so a gap, an
// overlap or a swapped category shows up at the category where it begins.
TEST(ScreenIdTables, CategoriesCoverEveryIdentifierOnce)
{
    const auto categories = ScreenCategoryTable();
    ASSERT_EQ(categories.size(), 47u);
    // Has to stop the test on a mismatch, since the loop indexes kBounds with the category's
    // position and would run past its end.
    ASSERT_EQ(std::size(kBounds), categories.size());
    int32_t next = 0;
    std::set<std::string> names;
    std::set<std::string> categoryNames;
    size_t named = 0;
    for (size_t k = 0; k < categories.size(); ++k) {
        const ScreenCategoryEntry& category = categories[k];
        SCOPED_TRACE(category.category);
        EXPECT_TRUE(categoryNames.insert(category.category).second) << "category named twice";
        EXPECT_EQ(category.firstId, next) << "gap or overlap before the category";
        EXPECT_EQ(category.firstId, kBounds[k].firstId);
        EXPECT_EQ(category.lastId, kBounds[k].lastId);
        next = category.lastId + 1;
        // front() and back() below are undefined on an empty table.
        ASSERT_FALSE(category.table.empty());
        // One below the first identifier, so the first entry passes the strict comparison; for Run
        // it is 5 and entry 6 passes.
        int32_t previous = category.firstId - 1;
        for (const ScreenIdEntry& entry : category.table) {
            SCOPED_TRACE(entry.name);
            // Strictly greater rejects duplicates but allows holes: in Frame, 249 may follow 247.
            EXPECT_GT(entry.id, previous) << "identifiers ascend";
            EXPECT_LE(entry.id, category.lastId);
            previous = entry.id;
            const std::string name = entry.name;
            if (name != "IDLE") {
                // rfind from position 0 can only match at the start of the name. The underscore
                // matters: without it CustomMenu_Top would also pass as a name of Custom.
                EXPECT_EQ(name.rfind(std::string(category.category) + "_", 0), 0u) << "name begins with its category";
            } else {
                EXPECT_EQ(name, category.category);
            }
            // The set spans all categories, because a name shared by two of them could not be read
            // back to one identifier.
            EXPECT_TRUE(names.insert(name).second) << "name used twice";
            ++named;
        }
        EXPECT_EQ(category.table.front().id, category.firstId);
        EXPECT_EQ(category.table.back().id, category.lastId);
    }
    // The last category ends at 362, so the end constant is 363, one past the last identifier.
    EXPECT_EQ(next, kScreenIdEnd);
    // Identifiers 0 to 362 make 363, less 248, which has no entry.
    EXPECT_EQ(named, 362u);
}

TEST(ScreenIds, NamesOfTheCategoryBounds)
{
    for (const CategoryBounds& bounds : kBounds) {
        SCOPED_TRACE(bounds.firstName);
        ASSERT_NE(ScreenIdName(bounds.firstId), nullptr);
        EXPECT_STREQ(ScreenIdName(bounds.firstId), bounds.firstName);
        ASSERT_NE(ScreenIdName(bounds.lastId), nullptr);
        EXPECT_STREQ(ScreenIdName(bounds.lastId), bounds.lastName);
    }
}

// Runs the two lookups against each other over the whole range: identifier to name, then that name
// back to the identifier.
TEST(ScreenIds, EveryNamedIdentifierReadsBackToItself)
{
    int named = 0;
    for (int32_t id = 0; id < kScreenIdEnd; ++id) {
        SCOPED_TRACE(id);
        const char* name = ScreenIdName(id);
        // A hole inside Frame's range of 246 to 254; skipping it keeps it out of the count.
        if (id == 248) {
            EXPECT_EQ(name, nullptr);
            continue;
        }
        // Ends the test here so that a null name never reaches the reverse lookup.
        ASSERT_NE(name, nullptr);
        // Starts outside the valid range, so a lookup that reports success without storing a
        // result fails even for identifier 0.
        int32_t back = -1;
        EXPECT_TRUE(ScreenIdOfName(name, back));
        EXPECT_EQ(back, id);
        ++named;
    }
    EXPECT_EQ(named, 362);
}

TEST(ScreenIds, IdentifiersWithoutName)
{
    // The hole, the first value past the end, the first below 0, one far outside, and the two
    // extremes of the type.
    for (int32_t id : {248, 363, -1, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ScreenIdName(id), nullptr);
    }
}

TEST(ScreenIds, TextsThatNameNoScreen)
{
    const char* texts[] = {
        "Mode",       // a category without a screen word
        "mode_Top",   // wrong case
        "Mode_Top ",  // trailing blank
        "Mode_Foo",   // a word the category lacks
        "Mode _Top",  // the category is found once the blank goes, the whole text is no name
        "Frame_",     // empty word
        "IDLE_Top",   // IDLE's only name is the category itself
        "Top",        // no category
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A marker value: a failed lookup must return false and also leave the caller's variable
        // as it was.
        int32_t id = 77;
        EXPECT_FALSE(ScreenIdOfName(text, id));
        EXPECT_EQ(id, 77);
    }
}

} // namespace
