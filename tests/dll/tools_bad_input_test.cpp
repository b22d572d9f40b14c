// Hostile texts for every converter of the tool sub-records: numbers far beyond their
// field, texts far beyond theirs, empty values, a double-byte lead byte with nothing after
// it, and union selectors that no member has. Whatever the text says, a converter writes
// only its own record (the buffers carry guard bytes around it, and the sanitizer build
// sees the heap) and what it stores is written and read back unchanged afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "tests/dll/record_test_support.h"

namespace {

using Record = std::vector<uint8_t>;

const char* const kToolConverters[] = {
    "CCharRangeConv", "CPointXYConv", "CLowerUpperConv", "CLowerUpperTwinConv",
    "CCaptureRunSettingConv", "CGSearchRunSettingConv", "CEdgeRunSettingConv", "CAreaRunSettingConv",
    "CBlobRunSettingConv", "CPositionRunSettingConv", "CPInRunSettingConv", "CPOutRunSettingConv",
    "CNumericRunSettingConv", "CGeometryRunSettingConv", "CJumpRunSettingConv", "CLuxRunSettingConv",
    "CASearchRunSettingConv", "CCSearchRunSettingConv", "CDefectRunSettingConv", "CJPOutRunSettingConv",
    "CLSearchRunSettingConv", "CShapeRunSettingConv", "CPitchRunSettingConv", "CPointRunSettingConv",
    "CShiftRunSettingConv", "CFrameRunSettingConv", "CObjectRunSettingConv", "CRunSettingConv",
    "CWindowSettingConv", "CRunZoomConv",
    "CShapeAreaConv", "CShapeAreaFigureConv", "CCircleConv", "CEdgeCircleConv", "CEdgeEllipseConv",
    "CCrossCursorConv", "CDoubleCircleConv", "CShortArcConv", "CMeasurementAreaConv", "CMeasurementAreaAutoConv",
    "CGSearchMeasurementConv", "CGSearchDetailConv", "CGSearchJudgementConv",
    "CEdgeMeasurementConv", "CEdgeThresConv", "CEdgeAdjustModeConv", "CEdgeJugementConv", "CAreaJudgeAreaConv",
    "CGammaBrightPointConv", "CCaptureGammaConv", "CCaptureRangeConv", "CRefrenceImageConv", "CCalibrationConv",
    "CPreprocessConv", "CPreprocessStepConv", "CPreprocessOperationConv", "CGraySettingConv", "CMagnificationConv",
    "CFilterSettingConv", "CFilterDetailConv", "CTargetConv", "CBinarizeInvertConv", "CNoiseRemoveConv",
};

// A union is tried with each member's selector, one no member has, and a negative one.
std::vector<int> IndicesOf(const ConvRegistration& entry)
{
    if (!entry.unionTable)
        return {-1};
    std::vector<int> indices{-7};
    int highest = 0;
    for (const UnionMember& m : entry.unionTable->members) {
        indices.push_back(m.selector);
        highest = std::max(highest, m.selector);
    }
    indices.push_back(highest + 1);
    return indices;
}

// The text with every value replaced by hostile.
std::string WithValues(const std::string& text, const std::string& hostile)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        out += line.substr(0, line.find('=') + 1) + hostile + "\n";
        start = end + 1;
    }
    return out;
}

const std::string kHostileValues[] = {
    "99999999999999999999999",
    "-99999999999999999999999",
    "2147483648",
    "-2147483649",
    "4294967297",
    "",
    "=",
    " -1",
    std::string(300, 'W'),
    std::string(31, 'A') + "\x88",       // a lead byte as the 32nd byte
    std::string(40, '\x88'),             // lead bytes only
    "None\x88",
    "TRUE\r",
};

TEST(ToolBadInput, HostileValuesStayInsideTheRecordAndSettle)
{
    constexpr size_t kGuard = 24;
    for (const char* version : {"", "4000000", "5000000", "5000717", "9000000"}) {
        const record_test::ScopedTextVersion scoped(version);
        for (const char* name : kToolConverters) {
            const ConvRegistration* entry = record_test::RegisteredConverter(name);
            ASSERT_NE(entry, nullptr) << name << " is not registered";
            const auto conv = entry->make();
            for (int index : IndicesOf(*entry)) {
                // Texts older than 5000000 hold the frame word's flags in another order: its
                // own text read back moves them, by design.
                const bool frameWord = std::string(name) == "CFrameRunSettingConv" ||
                                       (std::string(name) == "CRunSettingConv" && index == 24);
                const bool movesFrameFlags = frameWord && std::string(version) < "5000000";
                for (uint8_t swap : {0, 1}) {
                    const int passed =
                        swap == 1 && index != -1 ? static_cast<int32_t>(SwapLong(static_cast<uint32_t>(index))) : index;
                    Record buffer(kGuard + entry->size + kGuard);
                    for (size_t i = 0; i < buffer.size(); ++i)
                        buffer[i] = static_cast<uint8_t>(0x6B ^ (11 * i));
                    const Record original = buffer;
                    uint8_t* record = buffer.data() + kGuard;
                    // The keys the record writes, and under older versions the ones it reads.
                    std::string keys = record_test::TextOf(*conv, record, swap, "K", passed);
                    keys += "K.Left=1\nK.Top=1\nK.Right=1\nK.Bottom=1\n";
                    for (const std::string& hostile : kHostileValues) {
                        const ParamKeyMap map = record_test::MapOf(WithValues(keys, hostile));
                        conv->FromText(&map, record, swap, "K", passed);
                        // A code without a name is written under the name its enumeration
                        // gives such codes, which reads back as another code (and may choose
                        // another union member): the text settles in its second pass.
                        std::string text;
                        for (int pass = 0; pass < 2; ++pass) {
                            text = record_test::TextOf(*conv, record, swap, "K", passed);
                            const ParamKeyMap again = record_test::MapOf(text);
                            conv->FromText(&again, record, swap, "K", passed);
                        }
                        if (!movesFrameFlags) {
                            EXPECT_EQ(record_test::TextOf(*conv, record, swap, "K", passed), text)
                                << name << " index " << index << " swap " << int(swap) << " version " << version;
                        }
                        const Record settled = buffer;
                        // Out of the record's order and back again restores what was stored.
                        const int sensorIndex =
                            index == -1 ? -1 : static_cast<int32_t>(SwapLong(static_cast<uint32_t>(index)));
                        if (swap == 1) {
                            conv->SwapBytes(record, 0, index);
                            conv->SwapBytes(record, 1, sensorIndex);
                        } else {
                            conv->SwapBytes(record, 1, sensorIndex);
                            conv->SwapBytes(record, 0, index);
                        }
                        EXPECT_EQ(buffer, settled) << name << " index " << index << " swap " << int(swap);
                        EXPECT_EQ(Record(buffer.begin(), buffer.begin() + kGuard),
                                  Record(original.begin(), original.begin() + kGuard))
                            << name << " index " << index << " value " << hostile;
                        EXPECT_EQ(Record(buffer.end() - kGuard, buffer.end()),
                                  Record(original.end() - kGuard, original.end()))
                            << name << " index " << index << " value " << hostile;
                        if (HasFailure())
                            return;
                    }
                }
            }
        }
    }
}

} // namespace
