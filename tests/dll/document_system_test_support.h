#pragma once
// What the tests of the system section writers share: a system file built at the offsets of
// its layout in either byte order, one check that runs a writer over the same settings in
// both orders against the same expected rows, and the shapes of the document's lines.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/dll/document_test_support.h"
#include "tests/dll/modules_test_support.h"

namespace document_system_test {

using document_test::Row;
using modules_test::Placer;

inline std::string Label(int id)
{
    return GetLabelText(id);
}

inline Row Dash(int level, int id)
{
    return Row{level, {"---" + Label(id) + "---"}};
}
inline Row Bracket(int level, int id)
{
    return Row{level, {"[" + Label(id) + "]"}};
}
inline Row Empty()
{
    return Row{0, {}};
}
// A number with its unit's text right behind it.
inline Row Number(int level, int label, int64_t number, int unit = kNoLabel)
{
    return Row{level, {label, std::to_string(number) + (unit < kNoLabel ? Label(unit) : std::string())}};
}

// "[Camera<n>]" from the label's format.
inline Row CameraHeading(int level, int n)
{
    std::string text = Label(494);
    text.replace(text.find("%d"), 2, std::to_string(n));
    return Row{level, {"[" + text + "]"}};
}

// An address word as the record holds it: the first octet in the most significant byte.
inline int64_t Ipv4(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

inline void PutFloat(Placer& p, uint32_t at, float value)
{
    p.I32(at, std::bit_cast<int32_t>(value));
}

// Settings placed into a system file of this library's data version; the Endian byte says
// the order they lie in.
using Place = std::function<void(Placer&)>;

inline std::vector<uint8_t> SystemFile(bool sensorOrder, const Place& place)
{
    std::vector<uint8_t> image = document_test::SystemImage(sensorOrder);
    Placer p(image, sensorOrder);
    if (place)
        place(p);
    return image;
}

struct Case {
    const char* name;
    Place place;
    std::vector<Row> rows;
};

// The writer prints exactly the case's rows for its settings in the PC's and in the
// sensor's byte order, at level 0 as the document entry calls it.
inline void ExpectSection(CDocWriter& writer, const Case& c)
{
    for (const bool sensorOrder : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (sensorOrder ? ", sensor order" : ", PC order"));
        const std::vector<uint8_t> image = SystemFile(sensorOrder, c.place);
        document_test::ExpectRows(document_test::ReadCsv(document_test::WriterText(writer, image, sensorOrder, 0)),
                                  c.rows);
    }
}

} // namespace document_system_test
