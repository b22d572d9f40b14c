// The startup, password, process-error, image memory, reference image and system variable
// sections of the system part of the setting document, each for settings placed at the
// system file's offsets in both byte orders.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/document/system_startup_doc_writer.h"
#include "dll/document/system_store_doc_writer.h"
#include "dll/document/system_variable_doc_writer.h"
#include "tests/dll/document_system_test_support.h"

namespace {

using namespace document_system_test;

constexpr uint32_t kStartup = 25996;

// The display settings, each at its place in the record (menu display before NTSC
// luminance in the document, after it in the record).
void PlaceDisplay(Placer& p)
{
    const int32_t values[] = {2, 1, 0 /* mode */, 2, 10, 1, 1, 1, 0, -1};
    for (uint32_t n = 0; n < 10; ++n)
        if (n != 2)
            p.I32(kStartup + 4 * n, values[n]);
}

std::vector<Row> DisplayRows()
{
    return {Dash(0, 1276), Bracket(1, 1426), {2, {1428, 1432}}, {2, {1429, 1434}}, {2, {1481, 1484}},
            {2, {1465, 1468}}, {2, {1466, 1479}}, {2, {1480, 1438}}, {2, {1437, 1440}}, {2, {1886, 1442}},
            {2, {1892, 1890}}, Bracket(1, 1427)};
}

std::vector<Row> StartupRows(std::vector<Row> startup)
{
    std::vector<Row> rows = DisplayRows();
    rows.insert(rows.end(), startup.begin(), startup.end());
    rows.push_back(Empty());
    return rows;
}

TEST(SystemDocStartup, Sections)
{
    const Case cases[] = {
        // Settings mode prints nothing under the startup heading but the mode.
        {"settings mode",
         [](Placer& p) {
             PlaceDisplay(p);
             p.I32(kStartup + 8, 0);
             p.U8(26036, 1);
         },
         StartupRows({{2, {1430, 1435}}})},
        {"run mode, no object type",
         [](Placer& p) {
             PlaceDisplay(p);
             p.I32(kStartup + 8, 1);
             p.U8(26036, 0);
         },
         StartupRows({{2, {1430, 1436}}, {2, {1445, 4}}})},
        // Only 1 specifies an object type.
        {"run mode, specify 2",
         [](Placer& p) {
             PlaceDisplay(p);
             p.I32(kStartup + 8, 1);
             p.U8(26036, 2);
             p.I32(26040, 1);
         },
         StartupRows({{2, {1430, 1436}}, {2, {1445, 4}}})},
        // One trigger: the second trigger's object type is not printed; -1 prints as is.
        {"run mode, one trigger",
         [](Placer& p) {
             PlaceDisplay(p);
             p.I32(kStartup + 8, 1);
             p.U8(26036, 1);
             p.I32(26040, 1);
             p.I16(26044, -1);
             p.I16(26046, 16);
         },
         StartupRows({{2, {1430, 1436}}, {2, {1445, 3}}, {2, {1446, 219}}, Number(2, 1447, -1)})},
        {"run mode, two triggers",
         [](Placer& p) {
             PlaceDisplay(p);
             p.I32(25816, 1);
             p.I32(kStartup + 8, 1);
             p.U8(26036, 1);
             p.I32(26040, 0);
             p.I16(26044, 2047);
             p.I16(26046, 12);
         },
         StartupRows({{2, {1430, 1436}}, {2, {1445, 3}}, {2, {1446, 218}}, Number(2, 1447, 2047),
                      Number(2, 1448, 12)})},
    };
    for (const Case& c : cases)
        ExpectSection(gStStartupDocWriter, c);
}

// Every display setting with its first caption, and values without one.
TEST(SystemDocStartup, DisplayCaptionEdges)
{
    const Case cases[] = {
        {"zeros", nullptr,
         {Dash(0, 1276), Bracket(1, 1426), {2, {1428, 6}}, {2, {1429, 1433}}, {2, {1481, 1482}},
          {2, {1465, 1467}}, {2, {1466, 1469}}, {2, {1480, 1221}}, {2, {1437, 1439}}, {2, {1886, 1442}},
          {2, {1892, 6}}, Bracket(1, 1427), {2, {1430, 1435}}, Empty()}},
        {"past the captions",
         [](Placer& p) {
             const int32_t values[] = {3, 2, 2, 3, 11, 2, 2, 2, 2, 9};
             for (uint32_t n = 0; n < 10; ++n)
                 p.I32(kStartup + 4 * n, values[n]);
         },
         {Dash(0, 1276), Bracket(1, 1426), {2, {1428, 1772}}, {2, {1429, 1772}}, {2, {1481, 1772}},
          {2, {1465, 1772}}, {2, {1466, 1772}}, {2, {1480, 1772}}, {2, {1437, 1772}}, {2, {1886, 1772}},
          {2, {1892, 1772}}, Bracket(1, 1427), {2, {1430, 1772}}, Empty()}},
        {"colours",
         [](Placer& p) {
             p.I32(kStartup + 36, 8);
             p.I32(kStartup + 16, 5);
         },
         {Dash(0, 1276), Bracket(1, 1426), {2, {1428, 6}}, {2, {1429, 1433}}, {2, {1481, 1482}},
          {2, {1465, 1467}}, {2, {1466, 1474}}, {2, {1480, 1221}}, {2, {1437, 1439}}, {2, {1886, 1442}},
          {2, {1892, 29}}, Bracket(1, 1427), {2, {1430, 1435}}, Empty()}},
    };
    for (const Case& c : cases)
        ExpectSection(gStStartupDocWriter, c);
}

// The stored password never reaches the document: any password, set or not, is five "*".
TEST(SystemDocPassword, Sections)
{
    const Case cases[] = {
        {"required",
         [](Placer& p) {
             p.U8(26052, 1);
             p.Chars(26053, "9876");
         },
         {Dash(0, 1277), {1, {1449, 2}}, {1, {1450, std::string("*****")}}, Empty()}},
        {"not required, empty", nullptr,
         {Dash(0, 1277), {1, {1449, 1}}, {1, {1450, std::string("*****")}}, Empty()}},
        {"state 2",
         [](Placer& p) {
             p.U8(26052, 2);
             p.Chars(26053, "1");
         },
         {Dash(0, 1277), {1, {1449, 1}}, {1, {1450, std::string("*****")}}, Empty()}},
    };
    for (const Case& c : cases)
        ExpectSection(gStPasswordDocWriter, c);
}

TEST(SystemDocError, Sections)
{
    const Case cases[] = {
        {"auto restart, no stop",
         [](Placer& p) {
             p.I32(26060, 1);
             p.I32(26064, 0);
         },
         {Dash(0, 1278), {1, {1453, 1455}}, {1, {1456, 4}}, Empty()}},
        {"manual restart, stop",
         [](Placer& p) { p.I32(26064, 1); },
         {Dash(0, 1278), {1, {1453, 1454}}, {1, {1456, 3}}, Empty()}},
        {"no captions",
         [](Placer& p) {
             p.I32(26060, 2);
             p.I32(26064, -7);
         },
         {Dash(0, 1278), {1, {1453, 1772}}, {1, {1456, 1772}}, Empty()}},
    };
    for (const Case& c : cases)
        ExpectSection(gStErrorDocWriter, c);
}

TEST(SystemDocStore, EveryMode)
{
    const struct {
        int32_t mode;
        int label;
    } modes[] = {{0, 6}, {1, 47}, {2, 48}, {3, 49}, {4, 1772}, {-1, 1772}};
    for (const auto& m : modes)
        ExpectSection(gStStoreDocWriter, Case{"mode", [&](Placer& p) { p.I32(26068, m.mode); },
                                              {Dash(0, 168), {1, {169, m.label}}, Empty()}});
}

// The reference image section ends without an empty line.
TEST(SystemDocRefImage, Sections)
{
    const auto contracted = [](float rate) {
        return [rate](Placer& p) {
            p.I32(26072, 1);
            PutFloat(p, 26076, rate);
        };
    };
    const std::vector<Row> head{Dash(0, 1280), {1, {1491, 1493}}};
    const auto withRate = [&](Row rate) {
        std::vector<Row> rows = head;
        rows.push_back(rate);
        return rows;
    };
    const Row emptyRate{1, {1494, std::string()}};
    const Case cases[] = {
        {"original", [](Placer& p) { PutFloat(p, 26076, 0.5f); }, {Dash(0, 1280), {1, {1491, 1492}}}},
        {"unknown mode", [](Placer& p) { p.I32(26072, 2); PutFloat(p, 26076, 0.5f); },
         {Dash(0, 1280), {1, {1491, 1772}}}},
        {"half", contracted(0.5f), withRate(Number(1, 1494, 50))},
        // 0.29 as a float lies a little below 0.29; the percentage is truncated.
        {"0.29", contracted(0.29f), withRate(Number(1, 1494, 28))},
        {"negative", contracted(-0.255f), withRate(Number(1, 1494, -25))},
        {"largest", contracted(21474836.0f), withRate(Number(1, 1494, 2147483600))},
        // A percentage no int holds has no number: the line keeps an empty value.
        {"too large", contracted(3.0e7f), withRate(emptyRate)},
        {"too small", contracted(-3.0e7f), withRate(emptyRate)},
        {"infinite", contracted(std::numeric_limits<float>::infinity()), withRate(emptyRate)},
        {"NaN", contracted(std::numeric_limits<float>::quiet_NaN()), withRate(emptyRate)},
    };
    for (const Case& c : cases)
        ExpectSection(gRefImageDocWriter, c);
}

constexpr uint32_t kVariables = 27168;

// No empty line between the variables or after the last; names stop at their NUL or after
// 16 characters, and a name with a comma or quote stays one cell.
TEST(SystemDocVariables, AllThirtyTwo)
{
    const Case c{"variables",
                 [](Placer& p) {
                     p.Chars(kVariables, "Count");
                     p.U8(kVariables + 16, 3);
                     p.I32(kVariables + 20, -5);
                     p.Chars(kVariables + 24 * 5, "a,\"b\"");
                     p.U8(kVariables + 24 * 5 + 16, 255);
                     p.I32(kVariables + 24 * 5 + 20, 2147483647);
                     p.Chars(kVariables + 24 * 31, "ABCDEFGHIJKLMNOP"); // fills the field, no NUL
                     p.U8(kVariables + 24 * 31 + 16, 'Q');
                     p.I32(kVariables + 24 * 31 + 20, -2147483647 - 1);
                 },
                 {}};
    std::vector<Row> rows{Dash(0, 1906)};
    for (int v = 0; v < 32; ++v) {
        std::string name;
        int64_t digits = 0;
        int64_t initial = 0;
        if (v == 0) {
            name = "Count";
            digits = 3;
            initial = -5;
        } else if (v == 5) {
            name = "a,\"b\"";
            digits = 255;
            initial = 2147483647;
        } else if (v == 31) {
            name = "ABCDEFGHIJKLMNOP";
            digits = 'Q';
            initial = -2147483648LL;
        }
        for (const Row& r : {Number(1, 1908, v), Row{1, {1909, name}}, Number(1, 1910, digits),
                             Number(1, 1911, initial)})
            rows.push_back(r);
    }
    ExpectSection(gSystemVariableDocWriter, Case{c.name, c.place, rows});
}

} // namespace
