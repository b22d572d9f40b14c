/*
 * Checks how an enumeration definition turns a number into a line "key=name" and a name back into
 * a number. Write collects what EnumWriteText puts into a memory file, Read runs EnumReadText on a
 * key map made by hand, and WrittenFileReadsBack joins both by parsing the written text into a
 * map. Definitions differ in what they write for a value without a name (no line, an empty value
 * or a fixed name) and in what they store for an unmatched text (the present content or a fixed
 * value), and the case tables go through these combinations.
 */
#include "dll/engine/enum_def.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "dll/enums/enum_tables.h"

namespace {

const std::string kKey = "System.StRecord.Field";

// The return value is kept beside the text because the two must agree: 1 with a line, 0 without
// one.
struct Written {
    int result;
    std::string text;
};

Written Write(const EnumDef& def, int32_t value, const std::string& key = kKey)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    const int result = EnumWriteText(def, key, value, &out);
    // The text is taken out while the file object still exists.
    return {result, out.MemoryText()};
}

// The map holds kKey with the text, or no kKey at all when there is no text.
int32_t Read(const EnumDef& def, const std::optional<std::string>& text, int32_t current)
{
    // The other key holds a valid name of some definitions, so a lookup that took the wrong entry
    // would change the result instead of passing unnoticed.
    ParamKeyMap map{{"System.StRecord.Other", "Enable"}};
    if (text)
        map.Set(kKey, *text);
    return EnumReadText(def, kKey, map, current);
}

TEST(EnumWriteText, LineForEachValue)
{
    // The value is given as a number already in the PC's order. Whether it has a name decides
    // first, and only then the definition's policy: 9 is no colour and writes no line, 8 is no
    // sort type and writes its fixed name, 2 is no binarize value and writes the key with nothing
    // behind the '='.
    const struct {
        const EnumDef* def;
        int32_t value;
        const char* line; // nullptr: no line
    } cases[] = {
        // The bytes 00 00 00 01 are 1 once swapped, 16,777,216 as they lie: no name, empty value.
        {&kAdjustModeEnum, 1, "AdjustModeTheta"},
        {&kAdjustModeEnum, 16777216, ""},
        {&kColorEnum, -1, "Transparent"},
        {&kColorEnum, 0, "None"},
        {&kColorEnum, 9, nullptr},
        {&kWindowLineSizeEnum, 3, "Max"},
        {&kWindowLineSizeEnum, 4, nullptr},
        {&kWindowLineSizeEnum, -1, nullptr},
        // Fixed names that belong to no value.
        {&kSortTypeEnum, 8, "ScanningLines"},
        {&kSortTypeEnum, 7, "YDescend"},
        {&kFrameDetailSorttypeEnum, 10, "ScanningLines"},
        {&kFrameDetailSorttypeEnum, 8, "AngleAscend"},
        {&kDisplayTriggerEnum, 5, "Trigger_Max"},
        {&kDisplayTriggerEnum, 2, "Trigger_Max"},
        {&kDisplayTriggerEnum, 1, "Trigger_2"},
        // Fixed names of a value: every value outside the table looks like that value.
        {&kIOKindEnum, 7, "Max"},
        {&kIOKindEnum, 6, "Counter"},
        {&kIOKindEnum, 8, "Max"},
        {&kIOKindEnum, -1, "Max"},
        {&kIOKindEnum, INT32_MIN, "Max"},
        {&kSerialBaudrateEnum, 6, "115200"},
        {&kSerialBaudrateEnum, 7, "230400"},
        {&kSerialBaudrateEnum, 8, "115200"},
        {&kSerialBaudrateEnum, -1, "115200"},
        {&kCameraEnum, 4, "CameraNotSelect"},
        {&kLogoEnum, 3, "Velmo"},
        {&kLogoEnum, 0, "None"},
        // One byte: 200 has no name; only the low byte of a widened value counts.
        {&kDigitEnum, 200, "Digit3"},
        {&kDigitEnum, 7, "Digit7"},
        {&kDigitEnum, 0x101, "Digit1"},
        {&kBinarizeEnum, 2, ""},
        // Older names are read, never written.
        {&kCameraKindEnum, 0, "RDA410C6"},
        {&kCameraKindEnum, 1, "RDA410C7"},
        {&kCameraKindEnum, 4, "RDA410C6"},
        {&kMethodEnum, 0, "Disable"},
        {&kMethodEnum, 1, "Enable"},
        {&kMethodEnum, 2, "Link"},
        {&kTextSizeEnum, 1, "Enlarge"},
        {&kNumTypeEnum, 150, ""},
        {&kNumTypeEnum, 232, "NumTypeMinN"},
        {&kNumTypeEnum, 100, "NumTypePlus"},
        {&kEnableDisableEnum, INT32_MAX, ""},
        {&kNTSCLiminanceEnum, 10, "100%"},
        {&kSerialMethodEnum, 0, "2Wire"},
        {&kDivisionEnum, 1, "Light_Middle_Dark"},
        {&kDestinationEnum, 1, "RS-232C"},
    };
    for (const auto& c : cases) {
        const Written w = Write(*c.def, c.value);
        // A null line expects no output at all, while "" expects "System.StRecord.Field=" and a
        // line end. The return value tells the two apart in the same way: 0 and 1.
        const std::string expected = c.line ? kKey + "=" + c.line + "\n" : "";
        EXPECT_EQ(w.text, expected) << c.def->className << " " << c.value;
        EXPECT_EQ(w.result, c.line ? 1 : 0) << c.def->className << " " << c.value;
    }
}

TEST(EnumWriteText, NothingWithoutKeyOrFile)
{
    for (const EnumDef* def : {&kAdjustModeEnum, &kColorEnum, &kCameraEnum, &kDigitEnum}) {
        // 0 has a name in these four definitions and 77 has none, so both the named path and the
        // policies for nameless values are held to the rule.
        for (const int32_t value : {0, 77}) {
            const Written w = Write(*def, value, "");
            EXPECT_EQ(w.result, 0) << def->className;
            EXPECT_EQ(w.text, "") << def->className;
            // A null file ends the call with 0 although the key is usable.
            EXPECT_EQ(EnumWriteText(*def, kKey, value, nullptr), 0) << def->className;
        }
    }
}

TEST(EnumReadText, ValueForEachText)
{
    // An empty optional leaves the key out of the map. This differs from a key with empty text,
    // yet both count as unmatched.
    const std::optional<std::string> missing;
    // The column current is the field's content before the read and matters only where an
    // unmatched text keeps it. "Digit9" over 5 stores the fixed 3, whereas "enable" over 42 leaves
    // 42. For a kept byte the upper bits of the widened value are dropped: 0x1FE gives 0xFE.
    const struct {
        const EnumDef* def;
        std::optional<std::string> text;
        int32_t current;
        int32_t stored;
    } cases[] = {
        {&kAdjustModeEnum, "AdjustModeTheta", 0, 1},
        {&kAdjustModeEnum, "AdjustModeXY", 1, 0},
        // A written fixed name that belongs to no value reads as unmatched.
        {&kSortTypeEnum, "ScanningLines", 5, 5},
        {&kSortTypeEnum, "YDescend", 5, 7},
        {&kFrameDetailSorttypeEnum, "ScanningLines", 9, 9},
        {&kDisplayTriggerEnum, "Trigger_Max", 0, 2},
        {&kDisplayTriggerEnum, "Trigger_3", 0, 2},
        {&kDisplayTriggerEnum, "", 1, 2},
        {&kDisplayTriggerEnum, missing, 1, 2},
        {&kDisplayTriggerEnum, "Trigger_2", 0, 1},
        {&kDisplayTriggerEnum, "Trigger_1", 1, 0},
        {&kIOKindEnum, "Max", 0, 7},
        {&kSerialBaudrateEnum, "115200", 0, 6},
        // No reading of numbers, no trimming, no folding of case.
        {&kSerialBaudrateEnum, "6", 3, 3},
        {&kSerialBaudrateEnum, "115200 ", 3, 3},
        {&kEnableDisableEnum, "Enable", 42, 1},
        {&kEnableDisableEnum, "Disable", 42, 0},
        {&kEnableDisableEnum, "enable", 42, 42},
        {&kEnableDisableEnum, "ENABLE", 42, 42},
        {&kEnableDisableEnum, "Enable ", 42, 42},
        {&kEnableDisableEnum, " Enable", 42, 42},
        {&kEnableDisableEnum, "1", 42, 42},
        {&kEnableDisableEnum, "", 42, 42},
        {&kEnableDisableEnum, missing, 42, 42},
        {&kEnableDisableEnum, "Enable\r", 42, 42},
        // One byte with a fixed value.
        {&kDigitEnum, "Digit9", 5, 3},
        {&kDigitEnum, "digit5", 1, 3},
        {&kDigitEnum, missing, 5, 3},
        {&kDigitEnum, "Digit0", 5, 0},
        {&kDigitEnum, "Digit7", 5, 7},
        // One byte kept: the field's byte, whatever the caller widened it to.
        {&kBinarizeEnum, "Auto", 1, 1},
        {&kBinarizeEnum, "Auto", 0x1FE, 0xFE},
        {&kDivisionEnum, "Light_Middle_Dark", 0, 1},
        // Older names.
        {&kCameraKindEnum, "Gray_CCD_Normal", 5, 0},
        {&kCameraKindEnum, "Gray_CMOS_Normal", 5, 1},
        {&kCameraKindEnum, "gray_ccd_normal", 5, 5},
        {&kCameraKindEnum, "Unknown", 0, 5},
        {&kMethodEnum, "FALSE", 2, 0},
        {&kMethodEnum, "TRUE", 2, 1},
        {&kMethodEnum, "Link", 0, 2},
        {&kMethodEnum, "true", 2, 0},
        {&kMethodEnum, missing, 2, 0},
        {&kTextSizeEnum, "FullEnlarge", 0, 1},
        {&kTextSizeEnum, "HalfNormal", 1, 0},
        {&kTextSizeEnum, "HalfEnlarge", 0, 1},
        {&kTextSizeEnum, "FullNormal", 1, 0},
        {&kSortLabelEnum, "BinOrderAreaDescend", 9, 2},
        {&kSortLabelEnum, "SortLabelYAscendXAscend", 9, 20},
        // A name of the neighbouring class that is no alias here: fixed value 0.
        {&kSortLabelEnum, "BinOrderXAscendYAscend", 9, 0},
        {&kOutputControlEnum, "Output_Numeric", 0, 1},
        {&kOutputControlEnum, "Output_Module", 0, 2},
        {&kOutputControlEnum, "Output_Numeric16", 0, 2},
        {&kDesignationEnum, "BlobDesignationSpecify", 0, 1},
        {&kDesignationEnum, "BlobDesignationAll", 1, 0},
        // Negative values and gaps.
        {&kColorEnum, "Transparent", 3, -1},
        {&kColorEnum, missing, 3, 3},
        {&kColorEnum, "Transparent", INT32_MIN, -1},
        {&kCameraEnum, "CameraNotSelect", 0, 5},
        {&kCameraEnum, "Camera5", 4, 4},
        {&kNumTypeEnum, "NumTypeCeil", 0, 224},
        {&kNumTypeEnum, "NumTypeXOR", 0, 109},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(*c.def, c.text, c.current), c.stored)
            << c.def->className << " '" << c.text.value_or("<missing>") << "'";
}

TEST(EnumReadText, KeysCompareExactly)
{
    // Near misses of the key: another case, a blank at the end, an added index. The entry with the
    // empty key shows that an empty key finds nothing even when the map holds one.
    const ParamKeyMap map{{"", "Trigger_1"}, {"S.F_0", "Trigger_1"}, {"s.f", "Trigger_1"}, {"S.F ", "Trigger_1"}};
    // A miss shows by the unmatched rule of each definition: the fixed 2 for the trigger, the
    // present 9 for the other. A wrong hit on "Trigger_1" would store 0 in the trigger.
    for (const char* key : {"", "S.F", "S.F_0_0"}) {
        EXPECT_EQ(EnumReadText(kDisplayTriggerEnum, key, map, 1), 2) << key;
        EXPECT_EQ(EnumReadText(kEnableDisableEnum, key, map, 9), 9) << key;
    }
    // The exact key finds its entry, so the misses above do not come from the map itself.
    EXPECT_EQ(EnumReadText(kDisplayTriggerEnum, "S.F_0", map, 1), 0);
}

// What ToText writes, FromText reads through the key map of the written text file.
TEST(EnumText, WrittenFileReadsBack)
{
    // The number read need not be the one written, since a nameless value takes on the meaning of
    // the text written for it. Camera 4 is written as "CameraNotSelect" and returns as 5; baud
    // rate -5 is written as "115200" and returns as 6. A fixed name without a value returns as
    // unmatched: sort type 8 leaves the present 5.
    const struct {
        const EnumDef* def;
        int32_t written;
        int32_t current;
        int32_t stored;
    } cases[] = {
        {&kColorEnum, -1, 3, -1},
        {&kColorEnum, 9, 3, 3}, // no line: the key is missing, the field keeps its content
        {&kWindowLineSizeEnum, 4, 1, 1},
        {&kSortTypeEnum, 8, 5, 5},
        {&kDisplayTriggerEnum, 5, 0, 2},
        {&kIOKindEnum, 100, 0, 7},
        {&kSerialBaudrateEnum, -5, 0, 6},
        {&kDigitEnum, 200, 0, 3},
        {&kAdjustModeEnum, 16777216, 1, 1}, // empty value: unmatched, kept
        {&kCameraEnum, 4, 0, 5},
        {&kNTSCLiminanceEnum, 10, 0, 10},
    };
    for (const auto& c : cases) {
        CStdioFile out;
        out.OpenMemoryWrite();
        EnumWriteText(*c.def, kKey, c.written, &out);
        CStdioFile in;
        // The second file reads the very text the first one wrote, so line format and parser are
        // checked against each other.
        in.OpenMemoryRead(out.MemoryText());
        ParamKeyMap map;
        ReadParamKeyMap(&in, &map);
        EXPECT_EQ(EnumReadText(*c.def, kKey, map, c.current), c.stored) << c.def->className << " " << c.written;
    }
}

TEST(EnumNames, LookupBothWays)
{
    EXPECT_STREQ(EnumNameOf(kCameraEnum, 5), "CameraNotSelect");
    EXPECT_EQ(EnumNameOf(kCameraEnum, 4), nullptr);
    // EnumNameOf ignores the policies for nameless values and gives nullptr. Fixed names come in
    // only when a line is written.
    EXPECT_EQ(EnumNameOf(kDisplayTriggerEnum, 2), nullptr); // the fixed name is no value's name
    EXPECT_EQ(EnumNameOf(kMethodEnum, 3), nullptr);
    int32_t value = 99;
    EXPECT_TRUE(EnumValueOf(kMethodEnum, "TRUE", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(EnumValueOf(kColorEnum, "Transparent", value));
    EXPECT_EQ(value, -1);
    // Set again because the lookups above stored -1. The failed lookups that follow must leave the
    // 99 in place.
    value = 99;
    EXPECT_FALSE(EnumValueOf(kDisplayTriggerEnum, "Trigger_Max", value));
    EXPECT_FALSE(EnumValueOf(kColorEnum, "", value));
    // The length of the view counts: a name followed by a NUL is a different text, and so is the
    // mere beginning of a name in the next line.
    EXPECT_FALSE(EnumValueOf(kColorEnum, std::string_view("Red\0", 4), value));
    EXPECT_FALSE(EnumValueOf(kColorEnum, "Re", value));
    EXPECT_EQ(value, 99);
}

} // namespace
