#pragma once
// The writers of the tools that measure along lines and at points: Edge (type 4, up to two
// edges along a measurement area), Pitch (21, light and dark bands), Point (22, up to 64
// sample points) and Shift (23, the shift of cells along a line or arc).
#include <algorithm>
#include <cstdint>
#include <span>

#include "dll/document/doc_field.h"
#include "dll/document/doc_writer.h"
#include "dll/tables/label_table.h"

// What a judgement covers: every result, or the one specified.
inline constexpr DocCaption kDocAllSpecified[] = {{0, 883}, {1, 884}}; // All, Specified

// The four directions along the image's axes, as the edge tools store them.
inline constexpr DocCaption kDocAxisDirections[] = {{0, 1124}, {1, 1125}, {2, 1127}, {3, 1126}}; // Right Left Down Up

// A stored direction, its caption and the caption of the opposite direction: the headings of
// the two thresholds of a divided edge threshold, column 0 first.
struct DocDirectionPair {
    int64_t value;
    int label[2];
};
inline constexpr DocDirectionPair PitchThresholdDirectionTable[] = {
    {0, {1124, 1125}}, {1, {1125, 1124}}, // Right(→), Left(←)
    {2, {1127, 1126}}, {3, {1126, 1127}}, // Down(↓), Up(↑)
    {4, {1130, 1131}}, {5, {1131, 1130}}, // CW, CCW
    {6, {986, 987}},   {7, {987, 986}},   // In→out, Out→in
};
// The label in column (0 or 1) of the row for value; the empty label 1772 when no row holds
// the value.
int DocDirectionPairLabel(std::span<const DocDirectionPair> table, int64_t value, int column);

// Whether every label a fixed table passes lies in the label table (for static checks).
consteval bool DocLabelsExist(std::span<const DocCaption> captions)
{
    return std::ranges::all_of(captions, [](const DocCaption& c) { return c.label >= 0 && c.label < kLabelCount; });
}
consteval bool DocLabelsExist(std::span<const DocDirectionPair> pairs)
{
    return std::ranges::all_of(pairs, [](const DocDirectionPair& p) {
        return p.label[0] >= 0 && p.label[0] < kLabelCount && p.label[1] >= 0 && p.label[1] < kLabelCount;
    });
}

class CEdgeDocWriter final : public CDocWriter {
public:
    constexpr CEdgeDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CPitchDocWriter final : public CDocWriter {
public:
    constexpr CPitchDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// Prints the first PointAreaPointNum points, never more than the 64 the block stores.
class CPointDocWriter final : public CDocWriter {
public:
    constexpr CPointDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CShiftDocWriter final : public CDocWriter {
public:
    constexpr CShiftDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CEdgeDocWriter gEdgeDocWriter;
extern CPitchDocWriter gPitchDocWriter;
extern CPointDocWriter gPointDocWriter;
extern CShiftDocWriter gShiftDocWriter;
