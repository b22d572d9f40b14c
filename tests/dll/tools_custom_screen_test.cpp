// A custom screen's layout: the screen, its regions, the image source union chosen by the
// region's kind with its member records, and the region's display window.
#include "dll/tools/custom_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

const char* const kSizeNames[] = {"512x480", "256x240", "128x120", "256x480", "512x240", "384x480", "512x360"};
const char* const kCameraNames[] = {"Camera1", "Camera2", "Camera3", "Camera4"};
const char* const kRecordNames[] = {"Latest", "Past1st", "Past2dn", "Past3rd", "Past4th"};

// ---- Records on their own -------------------------------------------------------------

TEST(CustomScreen, MemberRecordsAndDisplayWindowGolden)
{
    const Golden cases[] = {
        // The camera line comes before the module line.
        {"live", &MakeConv<CRegionLiveConv>, 8, "R.CustomDisplayRegionImage.RegionImageLive",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, 127);
         },
         "R.CustomDisplayRegionImage.RegionImageLive.RegionLiveCamera=Camera2\n"
         "R.CustomDisplayRegionImage.RegionImageLive.RegionLiveModuleNO=127\n"},
        {"live, negative module", &MakeConv<CRegionLiveConv>, 8, "L",
         [](Placer& p) {
             p.I32(0, 5);
             p.I32(4, INT32_MIN);
         },
         "L.RegionLiveCamera=CameraNotSelect\nL.RegionLiveModuleNO=-2147483648\n"},
        // The module line comes before the camera line.
        {"latest", &MakeConv<CRegionLatestConv>, 8, "R.CustomDisplayRegionImage.RegionImageLatest",
         [](Placer& p) {
             p.I32(0, 0x01020304);
             p.I32(4, 3);
         },
         "R.CustomDisplayRegionImage.RegionImageLatest.RegionLatestModuleNO=16909060\n"
         "R.CustomDisplayRegionImage.RegionImageLatest.RegionLatestCamera=Camera4\n"},
        {"recorded image", &MakeConv<CRegionRecImageConv>, 12, "M",
         [](Placer& p) {
             p.I32(0, INT32_MAX);
             p.I32(4, 2);
             p.I32(8, 4);
         },
         "M.RegionRecImageModuleNo=2147483647\nM.RegionRecImageCamera=Camera3\nM.RegionRecImageRecord=Past4th\n"},
        {"recorded image, latest", &MakeConv<CRegionRecImageConv>, 12, "M",
         [](Placer& p) {
             p.I32(0, -1);
             p.I32(4, 0);
             p.I32(8, 0);
         },
         "M.RegionRecImageModuleNo=-1\nM.RegionRecImageCamera=Camera1\nM.RegionRecImageRecord=Latest\n"},
        {"display window", &MakeConv<CRegDispConv>, 24, "R.CustomDisplayRegionDisplay",
         [](Placer& p) {
             p.I32(0, -10);
             p.I32(4, 0x01020304);
             p.I32(8, 200);
             p.I32(12, INT32_MAX);
             p.I32(16, INT32_MIN);
             p.I32(20, 6);
         },
         "R.CustomDisplayRegionDisplay.RegDispStart.PointX=-10\n"
         "R.CustomDisplayRegionDisplay.RegDispStart.PointY=16909060\n"
         "R.CustomDisplayRegionDisplay.RegDispMagnification=200\n"
         "R.CustomDisplayRegionDisplay.RegDispScroll.PointX=2147483647\n"
         "R.CustomDisplayRegionDisplay.RegDispScroll.PointY=-2147483648\n"
         "R.CustomDisplayRegionDisplay.RegDispSize=512x360\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// The union as its region calls it, with the kind word as index: each member under the
// union's key and its member key; the module and reference-image numbers are one line each.
TEST(CustomScreen, ImageUnionGoldenForEveryMember)
{
    const Golden cases[] = {
        {"Live", &MakeConv<CRegionImageConv>, 12, "K",
         [](Placer& p) {
             p.I32(0, 2);
             p.I32(4, 9);
         },
         "K.RegionImageLive.RegionLiveCamera=Camera3\nK.RegionImageLive.RegionLiveModuleNO=9\n", 1},
        {"Latest", &MakeConv<CRegionImageConv>, 12, "K",
         [](Placer& p) {
             p.I32(0, 5);
             p.I32(4, 0);
         },
         "K.RegionImageLatest.RegionLatestModuleNO=5\nK.RegionImageLatest.RegionLatestCamera=Camera1\n", 2},
        {"Module", &MakeConv<CRegionImageConv>, 12, "K", [](Placer& p) { p.I32(0, 0x7F000001); },
         "K.RegionImageModuleNo=2130706433\n", 3},
        {"Refimage", &MakeConv<CRegionImageConv>, 12, "K", [](Placer& p) { p.I32(0, -1); },
         "K.RegionImageRefImageNo=-1\n", 4},
        {"Memory", &MakeConv<CRegionImageConv>, 12, "K",
         [](Placer& p) {
             p.I32(0, 0x01020304);
             p.I32(4, 1);
             p.I32(8, 2);
         },
         "K.RegionImageRecImage.RegionRecImageModuleNo=16909060\nK.RegionImageRecImage.RegionRecImageCamera=Camera2\n"
         "K.RegionImageRecImage.RegionRecImageRecord=Past2dn\n",
         5},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// ---- Regions and the screen -----------------------------------------------------------

// Region n of a screen holding kind: its image source and display window, values drawn
// from n so that a region read at another's offset shows.
void PlaceRegion(Placer& p, uint32_t at, int kind, int n)
{
    p.I32(at, kind);
    switch (kind) {
    case 1:
        p.I32(at + 4, n % 4);
        p.I32(at + 8, 100 + n);
        break;
    case 2:
        p.I32(at + 4, 200 + n);
        p.I32(at + 8, 3 - n % 4);
        break;
    case 3:
        p.I32(at + 4, 300 + n);
        break;
    case 4:
        p.I32(at + 4, -400 - n);
        break;
    case 5:
        p.I32(at + 4, 500 + n);
        p.I32(at + 8, (n + 1) % 4);
        p.I32(at + 12, n % 5);
        break;
    default:
        break;
    }
    p.I32(at + 16, -10 - n);
    p.I32(at + 20, 0x01000000 + n);
    p.I32(at + 24, 100 * (n + 1));
    p.I32(at + 28, 511 - n);
    p.I32(at + 32, -479 + n);
    p.I32(at + 36, n % 7);
}

std::string RegionText(const std::string& key, int kind, int n)
{
    static const char* const kKindNames[] = {"None", "Live", "Latest", "Module", "Refimage", "Memory"};
    const char* k = key.c_str();
    std::string text = Format("%s.CustomDisplayRegionKind=%s\n", k, kKindNames[kind]);
    switch (kind) {
    case 1:
        text += Format("%s.CustomDisplayRegionImage.RegionImageLive.RegionLiveCamera=%s\n"
                       "%s.CustomDisplayRegionImage.RegionImageLive.RegionLiveModuleNO=%d\n",
                       k, kCameraNames[n % 4], k, 100 + n);
        break;
    case 2:
        text += Format("%s.CustomDisplayRegionImage.RegionImageLatest.RegionLatestModuleNO=%d\n"
                       "%s.CustomDisplayRegionImage.RegionImageLatest.RegionLatestCamera=%s\n",
                       k, 200 + n, k, kCameraNames[3 - n % 4]);
        break;
    case 3:
        text += Format("%s.CustomDisplayRegionImage.RegionImageModuleNo=%d\n", k, 300 + n);
        break;
    case 4:
        text += Format("%s.CustomDisplayRegionImage.RegionImageRefImageNo=%d\n", k, -400 - n);
        break;
    case 5:
        text += Format("%s.CustomDisplayRegionImage.RegionImageRecImage.RegionRecImageModuleNo=%d\n"
                       "%s.CustomDisplayRegionImage.RegionImageRecImage.RegionRecImageCamera=%s\n"
                       "%s.CustomDisplayRegionImage.RegionImageRecImage.RegionRecImageRecord=%s\n",
                       k, 500 + n, k, kCameraNames[(n + 1) % 4], k, kRecordNames[n % 5]);
        break;
    default:
        break;
    }
    text += Format("%s.CustomDisplayRegionDisplay.RegDispStart.PointX=%d\n"
                   "%s.CustomDisplayRegionDisplay.RegDispStart.PointY=%d\n"
                   "%s.CustomDisplayRegionDisplay.RegDispMagnification=%d\n"
                   "%s.CustomDisplayRegionDisplay.RegDispScroll.PointX=%d\n"
                   "%s.CustomDisplayRegionDisplay.RegDispScroll.PointY=%d\n"
                   "%s.CustomDisplayRegionDisplay.RegDispSize=%s\n",
                   k, -10 - n, k, 0x01000000 + n, k, 100 * (n + 1), k, 511 - n, k, -479 + n, k, kSizeNames[n % 7]);
    return text;
}

template <int Kind>
void PlaceRegionOfKind(Placer& p)
{
    PlaceRegion(p, 0, Kind, 3);
}

// Region r of the screen holds kind r mod 6; the screen is divided freely.
void PlaceScreen(Placer& p)
{
    p.I32(0, 7);
    for (int r = 0; r < 16; ++r)
        PlaceRegion(p, 4 + 40 * r, r % 6, r);
}

std::string ScreenText(const std::string& key)
{
    std::string text = key + ".CustomScreenMode=Free\n";
    for (int r = 0; r < 16; ++r)
        text += RegionText(Format("%s.CustomScreenRegion_%d", key.c_str(), r), r % 6, r);
    return text;
}

// The kind, the image source of that kind and the display window, in this order. A region
// of kind None writes seven lines.
TEST(CustomScreen, RegionGoldenForEveryKind)
{
    const std::string key = "Set_Custom_1.Screen.CustomScreenRegion_3";
    const Golden cases[] = {
        {"None", &MakeConv<CCustomDisplayRegionConv>, 40, key.c_str(), &PlaceRegionOfKind<0>, RegionText(key, 0, 3)},
        {"Live", &MakeConv<CCustomDisplayRegionConv>, 40, key.c_str(), &PlaceRegionOfKind<1>, RegionText(key, 1, 3)},
        {"Latest", &MakeConv<CCustomDisplayRegionConv>, 40, key.c_str(), &PlaceRegionOfKind<2>,
         RegionText(key, 2, 3)},
        {"Module", &MakeConv<CCustomDisplayRegionConv>, 40, key.c_str(), &PlaceRegionOfKind<3>,
         RegionText(key, 3, 3)},
        {"Refimage", &MakeConv<CCustomDisplayRegionConv>, 40, key.c_str(), &PlaceRegionOfKind<4>,
         RegionText(key, 4, 3)},
        {"Memory", &MakeConv<CCustomDisplayRegionConv>, 40, key.c_str(), &PlaceRegionOfKind<5>,
         RegionText(key, 5, 3)},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
    EXPECT_EQ(RegionText(key, 0, 3),
              "Set_Custom_1.Screen.CustomScreenRegion_3.CustomDisplayRegionKind=None\n"
              "Set_Custom_1.Screen.CustomScreenRegion_3.CustomDisplayRegionDisplay.RegDispStart.PointX=-13\n"
              "Set_Custom_1.Screen.CustomScreenRegion_3.CustomDisplayRegionDisplay.RegDispStart.PointY=16777219\n"
              "Set_Custom_1.Screen.CustomScreenRegion_3.CustomDisplayRegionDisplay.RegDispMagnification=400\n"
              "Set_Custom_1.Screen.CustomScreenRegion_3.CustomDisplayRegionDisplay.RegDispScroll.PointX=508\n"
              "Set_Custom_1.Screen.CustomScreenRegion_3.CustomDisplayRegionDisplay.RegDispScroll.PointY=-476\n"
              "Set_Custom_1.Screen.CustomScreenRegion_3.CustomDisplayRegionDisplay.RegDispSize=256x480\n");
}

TEST(CustomScreen, ScreenGolden)
{
    const std::string key = "Set_Custom_0.Screen";
    ExpectGolden(Golden{"sixteen regions", &MakeConv<CCustomScreenConv>, 644, key.c_str(), &PlaceScreen,
                        ScreenText(key)});
}

// Region 2 of kind Latest with module 5 and camera 0, line by line.
TEST(CustomScreen, LatestRegionLineByLine)
{
    Record r(644, 0);
    Placer p(r, false);
    p.I32(4 + 40 * 2, 2);
    p.I32(4 + 40 * 2 + 4, 5);
    p.I32(4 + 40 * 2 + 16 + 8, 100);
    CCustomScreenConv conv;
    const std::string text = TextOf(conv, r, 0, "K");
    const std::string region2 = "K.CustomScreenRegion_2.CustomDisplayRegionKind=Latest\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionImage.RegionImageLatest."
                                "RegionLatestModuleNO=5\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionImage.RegionImageLatest."
                                "RegionLatestCamera=Camera1\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionDisplay.RegDispStart.PointX=0\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionDisplay.RegDispStart.PointY=0\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionDisplay.RegDispMagnification=100\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionDisplay.RegDispScroll.PointX=0\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionDisplay.RegDispScroll.PointY=0\n"
                                "K.CustomScreenRegion_2.CustomDisplayRegionDisplay.RegDispSize=512x480\n";
    const size_t at = text.find("K.CustomScreenRegion_2.");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at, region2.size()), region2);
    EXPECT_EQ(text.find("K.CustomScreenRegion_2.", at + region2.size()), std::string::npos);
    // The screen: its mode, then 16 regions of 7 lines, region 2 with two more.
    EXPECT_EQ(text.rfind("K.CustomScreenMode=Screen1\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 16 * 7 + 2);
}

// The screen writes, reads and converts the same whatever index it is given.
TEST(CustomScreen, ScreenIgnoresItsIndex)
{
    Record pc(644, 0);
    Placer p(pc, false);
    PlaceScreen(p);
    Record sensor(644, 0);
    Placer s(sensor, true);
    PlaceScreen(s);
    const std::string text = ScreenText("K");
    CCustomScreenConv conv;
    for (int index : {0, 3, 5, 0x03000000, INT_MIN}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(TextOf(conv, pc, 0, "K", index), text);
        EXPECT_EQ(TextOf(conv, sensor, 1, "K", index), text);
        EXPECT_EQ(Read(conv, text, Record(644, 0), 0, "K", index), pc);
        EXPECT_EQ(Read(conv, text, Record(644, 0), 1, "K", index), sensor);
        Record r = pc;
        conv.SwapBytes(r.data(), 1, index);
        EXPECT_EQ(r, sensor);
        conv.SwapBytes(r.data(), 0, index);
        EXPECT_EQ(r, pc);
    }
}

// ---- Kinds without an image source ------------------------------------------------------

// Bytes 4 to 15 of a region filled with a pattern that no kind's member writes.
Record PatternedRegion(int32_t kind, bool sensor)
{
    Record r(40, 0);
    for (uint32_t i = 4; i < 16; ++i)
        r[i] = static_cast<uint8_t>(0xA0 + i);
    Placer p(r, sensor);
    p.I32(0, kind);
    p.I32(16, 1);
    p.I32(20, 2);
    p.I32(24, 300);
    p.I32(28, 4);
    p.I32(32, 5);
    p.I32(36, 1);
    return r;
}

const char* const kEveryImageLine = "K.CustomDisplayRegionImage.RegionImageLive.RegionLiveCamera=Camera4\n"
                                    "K.CustomDisplayRegionImage.RegionImageLive.RegionLiveModuleNO=1\n"
                                    "K.CustomDisplayRegionImage.RegionImageLatest.RegionLatestModuleNO=2\n"
                                    "K.CustomDisplayRegionImage.RegionImageModuleNo=3\n"
                                    "K.CustomDisplayRegionImage.RegionImageRefImageNo=4\n"
                                    "K.CustomDisplayRegionImage.RegionImageRecImage.RegionRecImageModuleNo=5\n";

// None and every kind outside 1 to 5: the kind line (an unknown kind is written "None") and
// the six display-window lines; reading and SwapBytes leave bytes 4 to 15 as they are, and
// SwapBytes converts only the kind word and the display window.
TEST(CustomScreen, KindsWithoutAnImageSourceLeaveTheImageBytes)
{
    const std::string display = "K.CustomDisplayRegionDisplay.RegDispStart.PointX=1\n"
                                "K.CustomDisplayRegionDisplay.RegDispStart.PointY=2\n"
                                "K.CustomDisplayRegionDisplay.RegDispMagnification=300\n"
                                "K.CustomDisplayRegionDisplay.RegDispScroll.PointX=4\n"
                                "K.CustomDisplayRegionDisplay.RegDispScroll.PointY=5\n"
                                "K.CustomDisplayRegionDisplay.RegDispSize=256x240\n";
    CCustomDisplayRegionConv conv;
    for (int32_t kind : {0, 6, 7, -1, INT32_MIN, 0x01000000, 0x05000000}) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("kind %d, sensor %d", kind, sensor));
            const uint8_t swap = sensor ? 1 : 0;
            const Record r = PatternedRegion(kind, sensor);
            EXPECT_EQ(TextOf(conv, r, swap, "K"), "K.CustomDisplayRegionKind=None\n" + display);

            // The kind reads as None, written or not; the member lines are not read.
            for (const char* kindLine : {"K.CustomDisplayRegionKind=None\n", "", "K.CustomDisplayRegionKind=Free\n"}) {
                Record expected = r;
                Placer(expected, sensor).I32(0, 0);
                EXPECT_EQ(Read(conv, kindLine + std::string(kEveryImageLine) + display, r, swap, "K"), expected)
                    << kindLine;
            }

            Record swapped = r;
            conv.SwapBytes(swapped.data(), sensor ? 0 : 1, -1);
            Record expected = PatternedRegion(kind, !sensor);
            EXPECT_EQ(swapped, expected);
        }
    }
}

// A Module or Refimage region read without its number (the text has it only under other
// keys) stores 0 there and keeps bytes 8 to 15.
TEST(CustomScreen, MissingImageNumberStoresZero)
{
    CCustomDisplayRegionConv conv;
    for (int32_t kind : {3, 4}) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("kind %d, sensor %d", kind, sensor));
            Record start = PatternedRegion(kind, false);
            Record expected = PatternedRegion(kind, sensor);
            Placer e(expected, sensor);
            e.I32(4, 0);
            // The display window's lines are missing too: the points keep, the magnification
            // and the size store 0.
            e.I32(24, 0);
            e.I32(36, 0);
            const char* text = kind == 3 ? "K.CustomDisplayRegionKind=Module\nK.CustomDisplayRegionImage.Other=7\n"
                                         : "K.CustomDisplayRegionKind=Refimage\nK.RegionImageRefImageNo=7\n";
            EXPECT_EQ(Read(conv, text, start, sensor ? 1 : 0, "K"), expected);
        }
    }
}

// The kind read from the text chooses the member, in either byte order: a Live region read
// as Module takes the module number into bytes 4 to 7; the rest of the live record's bytes
// stay as they were, and the live member's lines are not read.
TEST(CustomScreen, TextChangesTheKind)
{
    CCustomDisplayRegionConv conv;
    for (bool sensor : {false, true}) {
        SCOPED_TRACE(sensor);
        Record start(40, 0);
        Placer s(start, false);
        PlaceRegion(s, 0, 1, 0);
        // The display window is kept: a kept value ends in the order swap asks for.
        Record expected(40, 0);
        Placer e(expected, sensor);
        PlaceRegion(e, 0, 1, 0);
        std::copy(start.begin() + 8, start.begin() + 16, expected.begin() + 8);
        e.I32(0, 3);
        e.I32(4, 42);
        e.I32(24, 0); // no magnification line
        const std::string text = "K.CustomDisplayRegionKind=Module\nK.CustomDisplayRegionImage.RegionImageModuleNo=42\n"
                                 "K.CustomDisplayRegionImage.RegionImageLive.RegionLiveModuleNO=9\n";
        EXPECT_EQ(Read(conv, text, start, sensor ? 1 : 0, "K"), expected);
    }
}

// ---- Missing keys ---------------------------------------------------------------------

// Every plain integer of the layout stores 0 for a missing key; the points of the display
// window and the cameras keep what they held; the other enumerations store their first value.
TEST(CustomScreen, MissingKeys)
{
    struct Case {
        const char* name;
        ConvFactory make;
        uint32_t size;
        void (*old)(Placer&);
        void (*expected)(Placer&);
    };
    const Case cases[] = {
        {"live", &MakeConv<CRegionLiveConv>, 8,
         [](Placer& p) {
             p.I32(0, 2);
             p.I32(4, 17);
         },
         [](Placer& p) { p.I32(0, 2); }},
        {"latest", &MakeConv<CRegionLatestConv>, 8,
         [](Placer& p) {
             p.I32(0, 17);
             p.I32(4, 3);
         },
         [](Placer& p) { p.I32(4, 3); }},
        {"recorded image", &MakeConv<CRegionRecImageConv>, 12,
         [](Placer& p) {
             p.I32(0, 17);
             p.I32(4, 1);
             p.I32(8, 3);
         },
         [](Placer& p) { p.I32(4, 1); }},
        {"display window", &MakeConv<CRegDispConv>, 24,
         [](Placer& p) {
             p.I32(0, 0x01020304);
             p.I32(4, -2);
             p.I32(8, 200);
             p.I32(12, 3);
             p.I32(16, 0x7F000000);
             p.I32(20, 5);
         },
         [](Placer& p) {
             p.I32(0, 0x01020304);
             p.I32(4, -2);
             p.I32(12, 3);
             p.I32(16, 0x7F000000);
         }},
        {"screen", &MakeConv<CCustomScreenConv>, 644, [](Placer& p) { p.I32(0, 6); }, [](Placer&) {}},
    };
    for (const Case& c : cases) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("%s, sensor %d", c.name, sensor));
            Record old(c.size, 0);
            Placer o(old, false);
            c.old(o);
            Record expected(c.size, 0);
            Placer e(expected, sensor);
            c.expected(e);
            const auto conv = c.make();
            EXPECT_EQ(Read(*conv, "K.Other=1\n", old, sensor ? 1 : 0, "K"), expected);
        }
    }
}

// ---- Byte order -------------------------------------------------------------------------

// SwapBytes of a region takes the flag for its direction: flag 0 converts a sensor-order
// region to the PC's order, flag 1 converts it back, for every kind. With the wrong flag the
// kind reads as another number, selects nothing and the image bytes stay.
TEST(CustomScreen, RegionSwapBytesFollowsTheFlag)
{
    CCustomDisplayRegionConv conv;
    for (int kind = 0; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        Record sensor(40, 0);
        Placer s(sensor, true);
        PlaceRegion(s, 0, kind, 1);
        Record pc(40, 0);
        Placer p(pc, false);
        PlaceRegion(p, 0, kind, 1);

        Record r = sensor;
        conv.SwapBytes(r.data(), 0, -1);
        EXPECT_EQ(r, pc);
        conv.SwapBytes(r.data(), 1, -1);
        EXPECT_EQ(r, sensor);

        if (kind == 0)
            continue;
        Record wrong = sensor;
        conv.SwapBytes(wrong.data(), 1, -1);
        Record kindAndDisplay = pc;
        std::copy(sensor.begin() + 4, sensor.begin() + 16, kindAndDisplay.begin() + 4);
        EXPECT_EQ(wrong, kindAndDisplay) << "flag 1 on sensor order";
        wrong = pc;
        conv.SwapBytes(wrong.data(), 0, -1);
        kindAndDisplay = sensor;
        std::copy(pc.begin() + 4, pc.begin() + 16, kindAndDisplay.begin() + 4);
        EXPECT_EQ(wrong, kindAndDisplay) << "flag 0 on PC order";
    }
}

// The union alone with a selector outside 1 to 5 writes, reads and converts nothing.
TEST(CustomScreen, ImageUnionOutsideItsSelectors)
{
    CRegionImageConv conv;
    Record r(12);
    for (uint32_t i = 0; i < 12; ++i)
        r[i] = static_cast<uint8_t>(0x31 + i);
    const ParamKeyMap map = record_test::MapOf(std::string(kEveryImageLine) + "K.RegionImageModuleNo=3\n"
                                                                              "K.RegionImageRefImageNo=4\n");
    for (int index : {0, 6, -1, INT_MIN, 0x06000000, 0x7FFFFFFF}) {
        for (uint8_t flag : {0, 1}) {
            SCOPED_TRACE(Format("index %d, flag %d", index, flag));
            EXPECT_EQ(TextOf(conv, r, flag, "K", index), "");
            Record read = r;
            conv.FromText(&map, read.data(), flag, "K", index);
            EXPECT_EQ(read, r);
            Record swapped = r;
            conv.SwapBytes(swapped.data(), flag, index);
            EXPECT_EQ(swapped, r);
        }
    }
}

// ---- Registry ---------------------------------------------------------------------------

TEST(CustomScreen, EveryConverterIsRegisteredWithItsTable)
{
    const struct {
        const char* name;
        const RecordTable* table;
        const UnionTable* unionTable;
        uint32_t size;
    } converters[] = {
        {"CCustomScreenConv", &kCustomScreenTable, nullptr, 644},
        {"CCustomDisplayRegionConv", &kCustomDisplayRegionTable, nullptr, 40},
        {"CRegionImageConv", nullptr, &kRegionImageUnion, 12},
        {"CRegionLiveConv", &kRegionLiveTable, nullptr, 8},
        {"CRegionLatestConv", &kRegionLatestTable, nullptr, 8},
        {"CRegionRecImageConv", &kRegionRecImageTable, nullptr, 12},
        {"CRegDispConv", &kRegDispTable, nullptr, 24},
    };
    for (const auto& c : converters) {
        const ConvRegistration* entry = record_test::RegisteredConverter(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->table, c.table) << c.name;
        EXPECT_EQ(entry->unionTable, c.unionTable) << c.name;
        EXPECT_EQ(entry->size, c.size) << c.name;
    }
}

} // namespace
