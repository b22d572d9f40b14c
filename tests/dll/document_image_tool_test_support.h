#pragma once
// What the tests of the image tools' module writers share: the opening lines checked ahead of
// a tool's own rows, expected ranges, and whole module blocks drawn at random for the byte
// order and bad-input walks.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dll/document/module_opening_lines.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace document_test {

inline void Append(std::vector<Row>& rows, const std::vector<Row>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
}

// A range's two lines, upper first.
inline std::vector<Row> Range(int level, int64_t upper, int64_t lower)
{
    return {{level, {287, std::to_string(upper)}}, {level, {288, std::to_string(lower)}}};
}

// The opening lines of a tool, printed by the shared routine from the fields the tool names.
class OpeningWriter final : public CDocWriter {
public:
    OpeningWriter(DocField camera, DocField refImage, DocField preprocess)
        : camera_(camera), refImage_(refImage), preprocess_(preprocess)
    {
    }
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override
    {
        WriteDocOpeningLines(file, level, DocRecord(data, size, swap), camera_, refImage_, preprocess_);
    }

private:
    DocField camera_, refImage_, preprocess_;
};

inline DocField FieldOf(const RecordTable& table, const std::string& path)
{
    const std::optional<FieldRef> found = FindField(table, path);
    EXPECT_TRUE(found.has_value()) << path;
    return found ? DocField{*found} : DocField{};
}

// The rows a tool writer prints for a block, in both byte orders, after its opening lines
// (checked to be the shared routine's over the fields prefix + "Camera", "RefimageNum" and
// "Preprocess", with camera 1 stored).
inline std::vector<Cells> RowsAfterOpening(CDocWriter& writer, const RecordTable& table, const std::string& prefix,
                                           const Build& build, int level)
{
    OpeningWriter opening(FieldOf(table, prefix + "Camera"), FieldOf(table, prefix + "RefimageNum"),
                          FieldOf(table, prefix + "Preprocess"));
    const std::vector<Cells> open = RowsOfBoth(opening, build, level);
    const std::vector<Cells> rows = RowsOfBoth(writer, build, level);
    if (rows.size() < open.size() || open.empty()) {
        ADD_FAILURE() << "fewer rows than the opening lines";
        return {};
    }
    EXPECT_TRUE(std::equal(open.begin(), open.end(), rows.begin())) << "the opening lines differ";
    EXPECT_EQ(open.front(), CellsOf(Row{level, {860, 275}}));
    return std::vector<Cells>(rows.begin() + static_cast<std::ptrdiff_t>(open.size()), rows.end());
}

// ---- Byte order and bad input ----------------------------------------------------------------

// 32-bit codes drawn at offsets of a PC-order block, each from its list of values, so that
// random blocks reach every branch.
using Draws = std::vector<std::pair<size_t, std::vector<int32_t>>>;

// -1 to last.
inline std::vector<int32_t> Codes(int32_t last)
{
    std::vector<int32_t> codes;
    for (int32_t v = -1; v <= last; ++v)
        codes.push_back(v);
    return codes;
}

// Every shape code and the first ones without a shape.
inline std::vector<int32_t> AnyShape()
{
    return Codes(17);
}

// The shapes of the four masks of 136 bytes from masksAt, drawn too.
inline Draws WithMasks(Draws draws, size_t masksAt)
{
    for (size_t i = 0; i < 4; ++i)
        draws.push_back({masksAt + 136 * i, AnyShape()});
    return draws;
}

// A writer of whole module blocks of 1,736 bytes at level 1, and the block converter's
// conversion to the sensor's order.
template <class Conv>
AnyWriter BlockWriter(const char* name, CDocWriter& writer, Draws draws)
{
    AnyWriter w{name, kModuleBlockBytes,
                [&writer](const uint8_t* data, size_t size, uint8_t swap) {
                    CStdioFile file;
                    file.OpenMemoryWrite();
                    writer.Write(data, static_cast<UINT>(size), &file, swap, 1);
                    return std::string(file.MemoryText());
                },
                [](std::vector<uint8_t>& image) { Conv().SwapBytes(image.data(), 1, -1); }};
    w.drawSelectors = [draws](std::mt19937& random, std::vector<uint8_t>& image) {
        for (const auto& [at, values] : draws)
            PutI32(image, at, values[random() % values.size()], false);
    };
    return w;
}

} // namespace document_test
