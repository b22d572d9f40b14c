#pragma once
// The writers of the small records that many module parameter blocks share: lower/upper
// ranges of every width, points, a noise-removal step, the circle search's details and
// judgement, the binarize settings and the image preprocessing. A parent builds one on its
// stack and hands it the sub-record by its key:
//
//   CLowerUpperDocWriter range;
//   WriteDocSubRecord(range, file, level + 1, block, DocFieldAt(kCSearchJudgeTable, "Radius"));
//
// The writers read no context word and print through the frame's line writers; a stored
// value without a caption prints the empty value (label 1772).
#include <span>

#include "dll/document/doc_field.h"
#include "dll/document/doc_writer.h"

// Caption maps that the module writers share.
inline constexpr DocCaption kDocDisabledEnabled[] = {{0, 6}, {1, 5}};        // Disabled, Enabled
inline constexpr DocCaption kDocOutputCoordinates[] = {{0, 1094}, {1, 1095}}; // Original, Rotated

// Hands writer the sub-record that field (a record row of the parent's table) names in the
// parent's image, with the size of its record; the part past the parent's image reads 0.
void WriteDocSubRecord(CDocWriter& writer, CStdioFile* file, int level, const DocRecord& parent,
                       const DocField& field);

// The records printed as two lines, upper (or X) first.
enum class DocPairKind : int {
    LowerUpper,
    LowerUpperTwin,
    ULongRange,
    ShortRange,
    CharRange,
    UCharRange,
    NumericJudgement,
    PointXY,
    ShortPoint,
    LimitLine, // the Top and Bottom of a rectangle, one level deeper than given
};

class CPairDocWriter : public CDocWriter {
public:
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) final;

protected:
    explicit constexpr CPairDocWriter(DocPairKind kind) : m_kind(kind) {}
    ~CPairDocWriter() = default;

private:
    DocPairKind m_kind;
};

class CLowerUpperDocWriter final : public CPairDocWriter {
public:
    constexpr CLowerUpperDocWriter() : CPairDocWriter(DocPairKind::LowerUpper) {}
};
class CLowerUpperTwinDocWriter final : public CPairDocWriter {
public:
    constexpr CLowerUpperTwinDocWriter() : CPairDocWriter(DocPairKind::LowerUpperTwin) {}
};
class CULongRangeDocWriter final : public CPairDocWriter {
public:
    constexpr CULongRangeDocWriter() : CPairDocWriter(DocPairKind::ULongRange) {}
};
class CShortRangeDocWriter final : public CPairDocWriter {
public:
    constexpr CShortRangeDocWriter() : CPairDocWriter(DocPairKind::ShortRange) {}
};
class CCharRangeDocWriter final : public CPairDocWriter {
public:
    constexpr CCharRangeDocWriter() : CPairDocWriter(DocPairKind::CharRange) {}
};
class CUCharRangeDocWriter final : public CPairDocWriter {
public:
    constexpr CUCharRangeDocWriter() : CPairDocWriter(DocPairKind::UCharRange) {}
};
class CNumericJudgementDocWriter final : public CPairDocWriter {
public:
    constexpr CNumericJudgementDocWriter() : CPairDocWriter(DocPairKind::NumericJudgement) {}
};
class CPointXYDocWriter final : public CPairDocWriter {
public:
    constexpr CPointXYDocWriter() : CPairDocWriter(DocPairKind::PointXY) {}
};
class CShortPointDocWriter final : public CPairDocWriter {
public:
    constexpr CShortPointDocWriter() : CPairDocWriter(DocPairKind::ShortPoint) {}
};
class CLimitLineDocWriter final : public CPairDocWriter {
public:
    constexpr CLimitLineDocWriter() : CPairDocWriter(DocPairKind::LimitLine) {}
};

// A line figure as its start point and end point, each under a heading of its own.
class CStartEndPointDocWriter final : public CDocWriter {
public:
    constexpr CStartEndPointDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CNoiseRemoveDocWriter final : public CDocWriter {
public:
    constexpr CNoiseRemoveDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CCSearchDetailsDocWriter final : public CDocWriter {
public:
    constexpr CCSearchDetailsDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CCSearchJudgeDocWriter final : public CDocWriter {
public:
    constexpr CCSearchJudgeDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// The target line's caption and values follow the Division byte.
class CBinarizeSettingDocWriter final : public CDocWriter {
public:
    constexpr CBinarizeSettingDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CBinarizeInvertDocWriter final : public CDocWriter {
public:
    constexpr CBinarizeInvertDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// Two preprocessing steps, then the operation on two images.
class CPreprocessDocWriter final : public CDocWriter {
public:
    constexpr CPreprocessDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};
