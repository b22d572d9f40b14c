// The shortcut menu's screen field in the text form, through CUIEnum.
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "dll/engine/byte_order.h"
#include "dll/tables/screen_id_tables.h"
#include "dll/tables/screen_ids.h"
#include "dll/tables/ui_enum.h"

namespace {

const std::string kKey = "ShortcutMenu.Menu_3.UI";

using Field = std::array<uint8_t, 4>;

Field PcOrder(int32_t value)
{
    Field field;
    StoreField(field.data(), value);
    return field;
}

// Reverses the value first and then stores it as PcOrder does, so 1 becomes 00 00 00 01.
Field SensorOrder(int32_t value)
{
    return PcOrder(static_cast<int32_t>(SwapLong(static_cast<uint32_t>(value))));
}

// ToText gets a copy because it takes a pointer it could write through; comparing the copy
// afterwards shows that it did not.
std::string WriteText(const Field& field, uint8_t swap)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    CUIEnum conv;
    Field copy = field;
    conv.ToText(copy.data(), &out, swap, kKey, -1);
    EXPECT_EQ(copy, field) << "ToText leaves the record as it was";
    return out.MemoryText();
}

// The field comes in by value, so the caller's start record can serve for several reads.
Field ReadText(const ParamKeyMap& map, Field field, uint8_t swap)
{
    CUIEnum conv;
    conv.FromText(&map, field.data(), swap, kKey, -1);
    return field;
}

// Builds the map directly, without ParseParamKeyLine, so a value such as "Mode_Top " reaches the
// converter with its trailing space.
Field ReadValue(const std::string& text, Field field, uint8_t swap)
{
    return ReadText(ParamKeyMap{{kKey, text}}, field, swap);
}

TEST(UIEnum, EveryNamedScreenBothWays)
{
    int named = 0;
    for (const ScreenCategoryEntry& category : ScreenCategoryTable()) {
        for (const ScreenIdEntry& entry : category.table) {
            SCOPED_TRACE(entry.name);
            const std::string line = WriteText(PcOrder(entry.id), 0);
            EXPECT_EQ(line, kKey + "=" + entry.name + "\n");
            ParamKeyMap map;
            // The line parser gets the line without its final newline.
            ParseParamKeyLine(line.substr(0, line.size() - 1), &map);
            // The field starts as -7, so a name that was not found would leave it wrong. The round
            // trip also fails if two identifiers share one name.
            EXPECT_EQ(ReadText(map, PcOrder(-7), 0), PcOrder(entry.id));
            // The same in the sensor's byte order.
            EXPECT_EQ(WriteText(SensorOrder(entry.id), 1), line);
            EXPECT_EQ(ReadText(map, PcOrder(-7), 1), SensorOrder(entry.id));
            ++named;
        }
    }
    // Agrees with the identifiers 0 to 362 less the nameless 248: 363 - 1 = 362.
    EXPECT_EQ(named, 362);
}

TEST(UIEnum, KnownScreens)
{
    // Written out by hand, so a change in the screen table shows here, while the test above would
    // follow it. The spelling is part of the text form: Shape_Mesurement must match as it stands.
    const struct {
        int32_t id;
        const char* name;
    } cases[] = {
        {0, "IDLE"},          {1, "Mode_Top"},           {41, "System_PLCLinkVelmo"}, {249, "Frame_Detail"},
        {362, "FirstSet_Top"}, {247, "Frame_Measurement"}, {307, "Shape_Mesurement"},   {326, "Object_Drow"},
        {21, "CustomMenu_Top"}, {333, "Custom_Text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteText(PcOrder(c.id), 0), kKey + "=" + c.name + "\n");
        EXPECT_EQ(ReadValue(c.name, PcOrder(-7), 0), PcOrder(c.id));
    }
}

TEST(UIEnum, IdentifiersWithoutNameWriteAnEmptyValue)
{
    // 248 is a gap between named screens and 363 comes just after the last known one. The line is
    // still written, with nothing after the equals sign.
    for (int32_t id : {248, 363, -1, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(WriteText(PcOrder(id), 0), kKey + "=\n");
        EXPECT_EQ(WriteText(SensorOrder(id), 1), kKey + "=\n");
    }
}

TEST(UIEnum, SensorOrder)
{
    const Field modeTop = {0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(WriteText(modeTop, 1), kKey + "=Mode_Top\n");
    EXPECT_EQ(ReadValue("Mode_Top", PcOrder(0), 1), modeTop);
}

TEST(UIEnum, TextsThatNameNoScreenKeepTheField)
{
    const Field start = {0x11, 0x22, 0x33, 0x44};
    const Field reversed = {0x44, 0x33, 0x22, 0x11};
    // A name must match whole and exactly: a prefix, another case, an extra space or an empty
    // value finds no screen. With swap 1 the kept field is still reversed.
    const char* texts[] = {"Mode", "mode_Top", "Mode_Top ", "Mode_Foo", "Mode _Top", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadValue(text, start, 0), start);
        EXPECT_EQ(ReadValue(text, start, 1), reversed);
    }
    SCOPED_TRACE("missing key");
    EXPECT_EQ(ReadText(ParamKeyMap{{"Other.UI", "Mode_Top"}}, start, 0), start);
    EXPECT_EQ(ReadText(ParamKeyMap{}, start, 1), reversed);
}

TEST(UIEnum, SwapBytesReversesTheWord)
{
    CUIEnum conv;
    Field field = {0x01, 0x02, 0x03, 0x04};
    conv.SwapBytes(field.data(), 1, -1);
    EXPECT_EQ(field, (Field{0x04, 0x03, 0x02, 0x01}));
    // The word is reversed with flag 0 as well, so this second call restores the first bytes.
    conv.SwapBytes(field.data(), 0, -1);
    EXPECT_EQ(field, (Field{0x01, 0x02, 0x03, 0x04}));
}

} // namespace
