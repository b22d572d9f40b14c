// The object info file (.inf) and the reference-image info file (.bif) with its time of
// registration, and the reading of .bif files in the layout of either data version.
#include "dll/objtype/object_inf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

void PlaceTime(Placer& p, uint32_t at)
{
    p.I32(at, 2026);
    p.I32(at + 4, 12);
    p.I32(at + 8, 31);
    p.I32(at + 12, 23);
    p.I32(at + 16, -1);
    p.I32(at + 20, 0x01020304);
}

const char* const kTimeLines = "RefImgInf.Inf_Time.Year=2026\n"
                               "RefImgInf.Inf_Time.Month=12\n"
                               "RefImgInf.Inf_Time.Day=31\n"
                               "RefImgInf.Inf_Time.Hour=23\n"
                               "RefImgInf.Inf_Time.Min=-1\n"
                               "RefImgInf.Inf_Time.Sec=16909060\n";

TEST(ObjectInfFiles, Golden)
{
    const Golden cases[] = {
        {"registered object type", &MakeConv<CObjectInfConv>, kObjectInfSize, "",
         [](Placer& p) {
             p.U8(0, 1);
             p.Chars(1, "Bottle cap \x88\x9F");
         },
         "ObjectInf.Inf_Regist=1\nObjectInf.Inf_Name=Bottle cap \x88\x9F\n"},
        // 32 characters and the NUL fill the field.
        {"longest name", &MakeConv<CObjectInfConv>, kObjectInfSize, "",
         [](Placer& p) {
             p.U8(0, 255);
             p.Chars(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
         },
         "ObjectInf.Inf_Regist=255\nObjectInf.Inf_Name=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\n"},
        {"reference image", &MakeConv<CRefImgInfConv>, kRefImgInfSize, "",
         [](Placer& p) {
             p.U8(0, 1);
             p.Chars(1, "Reference 0123456X"); // 18 characters
             p.I32(20, 1);
             p.I32(24, 1);
             PlaceTime(p, 28);
         },
         std::string("RefImgInf.Inf_Regist=1\nRefImgInf.Inf_Name=Reference 0123456X\n"
                     "RefImgInf.Inf_Capture=Half\nRefImgInf.Inf_Resolution=1600x1200\n") +
             kTimeLines},
        {"time of registration", &MakeConv<CInfTimeConv>, 24, "RefImgInf.Inf_Time",
         [](Placer& p) { PlaceTime(p, 0); }, kTimeLines},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A code without a name is written as the name of 0; the key passed in goes before the
// record's own.
TEST(ObjectInfFiles, UnnamedCodesAndParentKey)
{
    CRefImgInfConv conv;
    Record r(kRefImgInfSize, 0);
    Placer p(r, true);
    p.I32(20, 2);
    p.I32(24, -1);
    const std::string text = TextOf(conv, r, 1, "Set");
    EXPECT_NE(text.find("Set.RefImgInf.Inf_Capture=Full\nSet.RefImgInf.Inf_Resolution=512x480\n"),
              std::string::npos)
        << text;
}

// The caller's record is not read: an empty key map gives zero bytes (capture "Full",
// resolution "512x480", time 0) in either byte order, and missing lines keep 0.
TEST(ObjectInfFiles, EmptyKeyMapGivesZeroBytes)
{
    for (uint8_t swap : {0, 1}) {
        CObjectInfConv inf;
        EXPECT_EQ(Read(inf, "", Record(kObjectInfSize, 0xEE), swap, ""), Record(kObjectInfSize, 0));
        CRefImgInfConv bif;
        EXPECT_EQ(Read(bif, "", Record(kRefImgInfSize, 0xEE), swap, ""), Record(kRefImgInfSize, 0));
        // A name that is not in the list is no value either.
        Record expected(kRefImgInfSize, 0);
        Placer(expected, swap == 1).I32(44, 9);
        EXPECT_EQ(Read(bif, "RefImgInf.Inf_Capture=Quarter\nRefImgInf.Inf_Time.Min=9\n",
                       Record(kRefImgInfSize, 0xEE), swap, ""),
                  expected);
    }
}

TEST(ObjectInfFiles, RegisteredByteIsTheLowByte)
{
    const NarrowedValue cases[] = {
        {&MakeConv<CObjectInfConv>, kObjectInfSize, "ObjectInf.Inf_Regist=257", 0, 1, 1},
        {&MakeConv<CObjectInfConv>, kObjectInfSize, "ObjectInf.Inf_Regist=-1", 0, 1, 255},
        {&MakeConv<CRefImgInfConv>, kRefImgInfSize, "RefImgInf.Inf_Regist=513", 0, 1, 1},
    };
    for (const NarrowedValue& c : cases)
        ExpectNarrowed(c, "");
}

// A name text longer than its field keeps as many whole characters as fit before the NUL;
// a field that holds no NUL is written only as far as a name may go, never into the bytes
// behind it.
TEST(ObjectInfFiles, NamesStayInsideTheirField)
{
    const std::string letters40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    const struct {
        const char* name;
        ConvFactory make;
        uint32_t size;
        std::string line;
        std::string stored; // the name field's bytes up to its NUL (the rest is zero)
    } reads[] = {
        {".inf long", &MakeConv<CObjectInfConv>, kObjectInfSize, "ObjectInf.Inf_Name=" + letters40,
         letters40.substr(0, 32)},
        {".inf kanji across the end", &MakeConv<CObjectInfConv>, kObjectInfSize,
         "ObjectInf.Inf_Name=" + letters40.substr(0, 31) + "\x88\x9F", letters40.substr(0, 31)},
        {".inf kanji at the end", &MakeConv<CObjectInfConv>, kObjectInfSize,
         "ObjectInf.Inf_Name=" + letters40.substr(0, 30) + "\x88\x9F", letters40.substr(0, 30) + "\x88\x9F"},
        {".bif long", &MakeConv<CRefImgInfConv>, kRefImgInfSize, "RefImgInf.Inf_Name=" + letters40,
         letters40.substr(0, 18)},
        {".bif kanji across the end", &MakeConv<CRefImgInfConv>, kRefImgInfSize,
         "RefImgInf.Inf_Name=" + letters40.substr(0, 17) + "\x88\x9F", letters40.substr(0, 17)},
    };
    for (const auto& c : reads) {
        const auto conv = c.make();
        for (uint8_t swap : {0, 1}) {
            Record expected(c.size, 0);
            Placer(expected, false).Chars(1, c.stored);
            EXPECT_EQ(Read(*conv, c.line + "\n", Record(c.size, 0), swap, ""), expected) << c.name;
        }
    }

    Record inf(kObjectInfSize, 'A');
    inf[0] = 1;
    CObjectInfConv infConv;
    EXPECT_EQ(TextOf(infConv, inf, 0, ""), "ObjectInf.Inf_Regist=1\nObjectInf.Inf_Name=" + std::string(32, 'A') + "\n");

    Record bif(kRefImgInfSize, 0);
    Placer(bif, false).Chars(1, std::string(19, 'B'));
    Placer(bif, false).Chars(20, "CCCC");
    CRefImgInfConv bifConv;
    const std::string text = TextOf(bifConv, bif, 0, "");
    EXPECT_NE(text.find("RefImgInf.Inf_Name=" + std::string(18, 'B') + "\n"), std::string::npos) << text;
}

// SwapBytes of .inf changes nothing; of .bif it reverses the eight words from byte 20 on and
// leaves the byte and the name before them; twice it gives the record back.
TEST(ObjectInfFiles, SwapBytes)
{
    record_test::Rng rng(103u);
    for (int n = 0; n < 20; ++n) {
        for (int flag : {0, 1}) {
            Record inf(kObjectInfSize);
            for (auto& b : inf)
                b = static_cast<uint8_t>(rng());
            Record swapped = inf;
            CObjectInfConv().SwapBytes(swapped.data(), flag, -1);
            EXPECT_EQ(swapped, inf);

            Record bif(kRefImgInfSize);
            for (auto& b : bif)
                b = static_cast<uint8_t>(rng());
            Record expected = bif;
            for (uint32_t at = 20; at < kRefImgInfSize; at += 4)
                std::reverse(expected.begin() + at, expected.begin() + at + 4);
            swapped = bif;
            CRefImgInfConv conv;
            conv.SwapBytes(swapped.data(), flag, -1);
            EXPECT_EQ(swapped, expected);
            conv.SwapBytes(swapped.data(), 1 - flag, -1);
            EXPECT_EQ(swapped, bif);
        }
    }
}

// ---- Reading .bif files ----------------------------------------------------------------

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A temporary file holding bytes, positioned at its start.
File FileOf(const Record& bytes)
{
    File f(std::tmpfile());
    EXPECT_NE(f, nullptr);
    if (!f)
        return f;
    // An empty vector's data() may be null, which fwrite must not be handed.
    if (!bytes.empty()) {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f.get()), bytes.size());
    }
    std::rewind(f.get());
    return f;
}

// A .bif in the given order: in the old layout (48 bytes, the time at 24, no resolution)
// or in the new one (52 bytes, resolution 0, the time at 28).
Record Bif(bool oldLayout, bool sensorOrder)
{
    Record r(oldLayout ? kOldRefImgInfSize : kRefImgInfSize, 0);
    Placer p(r, sensorOrder);
    p.U8(0, 1);
    p.Chars(1, "Old image");
    p.I32(20, 1);
    PlaceTime(p, oldLayout ? 24 : 28);
    return r;
}

TEST(ObjectInfFiles, ReadRefImgInfByVersion)
{
    CRefImgInfConv conv;
    for (bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "sensor order" : "PC order");
        // Below 3000000: 48 bytes read and moved, the words as the file holds them.
        for (const char* version : {"2999999", "1010910", ""}) {
            Record record(kRefImgInfSize, 0xEE);
            File f = FileOf(Bif(true, sensor));
            EXPECT_EQ(conv.ReadRefImgInf(record.data(), f.get(), version), 1) << version;
            EXPECT_EQ(record, Bif(false, sensor)) << version;
            EXPECT_EQ(std::ftell(f.get()), long{kOldRefImgInfSize});
        }
        // From 3000000 on: the 52 bytes as they are.
        for (const char* version : {"3000000", "5000717"}) {
            Record bif = Bif(false, sensor);
            Placer(bif, sensor).I32(24, 1);
            Record record(kRefImgInfSize, 0xEE);
            EXPECT_EQ(conv.ReadRefImgInf(record.data(), FileOf(bif).get(), version), 1) << version;
            EXPECT_EQ(record, bif) << version;
        }
    }
}

// A short file returns 0 and leaves the record as it was.
TEST(ObjectInfFiles, ReadRefImgInfShortFile)
{
    CRefImgInfConv conv;
    const struct {
        uint32_t bytes;
        const char* version;
    } cases[] = {{40, "2999999"}, {0, "2999999"}, {48, "3000000"}, {51, "5000717"}};
    for (const auto& c : cases) {
        Record record(kRefImgInfSize, 0xEE);
        EXPECT_EQ(conv.ReadRefImgInf(record.data(), FileOf(Record(c.bytes, 7)).get(), c.version), 0)
            << c.bytes << " bytes at " << c.version;
        EXPECT_EQ(record, Record(kRefImgInfSize, 0xEE));
    }
    Record record(kRefImgInfSize, 0xEE);
    EXPECT_EQ(conv.ReadRefImgInf(record.data(), nullptr, "5000717"), 0);
    EXPECT_EQ(record, Record(kRefImgInfSize, 0xEE));
}

// An old name that fills its 19 bytes without a NUL is stored as 18 characters and a NUL
// (cut before a half double-byte character), never reaching the capture word behind it.
TEST(ObjectInfFiles, ReadRefImgInfOldNameStaysInItsField)
{
    const struct {
        std::string name; // the 19 bytes of the old name field
        std::string stored;
    } cases[] = {
        {std::string(19, 'N'), std::string(18, 'N')},
        {std::string(17, 'N') + "\x88\x9F", std::string(17, 'N')},
        {std::string(16, 'N') + "\x88\x9F" + "Z", std::string(16, 'N') + "\x88\x9F"},
        {std::string("Short\0garbage12345", 19), "Short"},
    };
    CRefImgInfConv conv;
    for (const auto& c : cases) {
        Record old = Bif(true, false);
        Placer(old, false).Chars(1, c.name);
        Record expected = Bif(false, false);
        std::fill(expected.begin() + 1, expected.begin() + 20, uint8_t{0});
        Placer(expected, false).Chars(1, c.stored);
        Record record(kRefImgInfSize, 0xEE);
        EXPECT_EQ(conv.ReadRefImgInf(record.data(), FileOf(old).get(), "2999999"), 1);
        EXPECT_EQ(record, expected) << c.stored;
    }
}

TEST(ObjectInfFiles, ConvertersAreRegistered)
{
    const record_test::ExpectedRegistration classes[] = {
        {"CObjectInfConv", kObjectInfSize},
        {"CRefImgInfConv", kRefImgInfSize},
        {"CInfTimeConv", 24},
    };
    record_test::ExpectRegistered(classes);
}

} // namespace
