// Colours kept as COLORREF numbers (red in the low byte) and the colour chooser of the
// dialog host: a test answers it and reads where it opened.
#include <gtest/gtest.h>

#include <QWidget>

#include "ui/color.h"
#include "ui/scripted_dialog_host.h"

namespace {

TEST(ColorRef, RedLiesInTheLowByteAndTheTopByteIsNoColour)
{
    // Each row is checked in both directions, so a swap of red and blue in either conversion
    // shows.
    struct Case {
        uint8_t red, green, blue;
        COLORREF number;
    };
    const Case cases[] = {
        {255, 0, 0, 0x000000FF}, {0, 255, 0, 0x0000FF00}, {0, 0, 255, 0x00FF0000},
        {0x12, 0x34, 0x56, 0x00563412}, {0, 0, 0, 0}, {255, 255, 255, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        // For 0x12, 0x34, 0x56 the number is 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
        EXPECT_EQ(RGB(c.red, c.green, c.blue), c.number);
        const QColor screen = ScreenColor(c.number);
        EXPECT_EQ(screen, QColor(c.red, c.green, c.blue)) << std::hex << c.number;
        EXPECT_EQ(ColorRefOf(screen), c.number);
        // 0x00563412 becomes 0xAB563412 here and must still give the same colour.
        EXPECT_EQ(ScreenColor(c.number | 0xAB000000u), screen) << "the top byte is passed over";
    }
    EXPECT_EQ(GetRValue(0x00563412), 0x12);
    EXPECT_EQ(GetGValue(0x00563412), 0x34);
    EXPECT_EQ(GetBValue(0x00563412), 0x56);
    EXPECT_EQ(ColorRefOf(QColor(Qt::red)), 255u) << "65,280 would be green, 16,711,680 blue";
}

TEST(ColorRef, TheChooserIsAnsweredInTurnAndCancelsWhenNothingIsQueued)
{
    CScriptedDialogHost host;
    QWidget owner;
    // Two answers for three requests: a colour, a cancel given on purpose, and then an empty
    // queue, which cancels too.
    host.QueueColor(RGB(1, 2, 3));
    host.QueueColor(std::nullopt);
    IDialogHost& asked = host;
    // RGB(1, 2, 3) is 0x030201. The green passed in is only the chooser's starting colour, and
    // differs from the answer so that the two cannot be mistaken.
    EXPECT_EQ(asked.ChooseColor({&owner, RGB(0, 255, 0)}), std::optional<uint32_t>(0x030201));
    EXPECT_EQ(asked.ChooseColor({nullptr, 7}), std::nullopt);
    EXPECT_EQ(asked.ChooseColor({nullptr, 8}), std::nullopt) << "nothing queued: cancelled";
    ASSERT_EQ(host.ColorRequests().size(), 3u);
    // The host records each request whether it was answered or cancelled.
    EXPECT_EQ(host.ColorRequests()[0].owner, &owner);
    EXPECT_EQ(host.ColorRequests()[0].initial, 0x00FF00u);
    EXPECT_EQ(host.ColorRequests()[2].initial, 8u);
}

} // namespace
