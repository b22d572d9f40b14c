// The graph pane: the histogram's axis range, bars and padding, the underflow and overflow
// bars, zoom and tool tips; the trend graph's points, circles and labels; and the ranges and
// values that must never hang or mislead it.
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/view_histgram.h"

namespace {

// Odd inputs for the layout. NaN compares false with every number, so it slips past range checks
// written as value < low, and an infinity makes any range that ends in it infinite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Divides whole numbers by ten instead of adding 0.1 again and again, so no rounding error builds
// up towards the end. Both ends are included: Tenths(10, 20) gives eleven values, 1.0 to 2.0. A
// start above the end gives an empty list.
std::vector<double> Tenths(int from, int to)
{
    std::vector<double> values;
    for (int i = from; i <= to; ++i)
        values.push_back(i / 10.0);
    return values;
}

// Keeps the bars' order and takes in padded and zero-width bars too, so an index in the result is
// the index of the bar in the layout.
std::vector<int> Counts(const HistogramLayout& layout)
{
    std::vector<int> counts;
    for (const HistogramBar& bar : layout.bars)
        counts.push_back(bar.count);
    return counts;
}

// Fills the data range from the finite values alone and leaves the display bounds at their
// defaults; a test that needs bounds sets them on the result. With no finite value, dataLow and
// dataHigh keep the defaults of HistogramInput.
HistogramInput Input(const std::vector<double>& values, int decimals = 1)
{
    HistogramInput input;
    input.values = values;
    input.decimals = decimals;
    input.width = 5;
    bool any = false;
    for (const double value : values) {
        // A NaN taken first would stay as the minimum and the maximum, since no later comparison
        // with it is true, and an infinity would leave no range to divide into steps. The values
        // themselves stay in input.values for BuildHistogram to sort out.
        if (!std::isfinite(value))
            continue;
        // The first finite value sets both ends. Starting from 0 instead would pull the range of
        // 1.0 to 2.0 down to 0.
        input.dataLow = any ? std::min(input.dataLow, value) : value;
        input.dataHigh = any ? std::max(input.dataHigh, value) : value;
        any = true;
    }
    return input;
}

TEST(HistogramBars, TenthsFromOneToTwoGiveStepOneTenthAndTwelveBarsFromOne)
{
    const std::vector<double> values = Tenths(10, 20);
    const HistogramLayout layout = BuildHistogram(Input(values));
    // A tenth of the range: (2.0 - 1.0) / 10 = 0.1. Eleven bars are needed, not ten, because 2.0
    // opens a bar of its own from 2.0 to 2.1.
    EXPECT_DOUBLE_EQ(layout.step, 0.1);
    ASSERT_EQ(layout.bars.size(), 12u);
    EXPECT_DOUBLE_EQ(layout.bars.front().low, 1.0);
    // Each value on the grid lands in its own bar, 2.0 included; the twelfth is padding.
    EXPECT_EQ(Counts(layout), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(layout.bars.back().kind, HistogramBar::PADDED);
    EXPECT_EQ(layout.countMaximum, 1);
    EXPECT_DOUBLE_EQ(layout.axisLow, 1.0);
    // Twelve steps of 0.1 from 1.0. The tolerance allows for the rounding of sums of 0.1, which a
    // double cannot hold exactly.
    EXPECT_NEAR(layout.axisHigh, 2.2, 1e-9);
}

// Qt takes the process locale from the environment: under a decimal-comma locale the step
// printed as "2.50" must still read as 2.5, not as 2 raised by the resolution.
TEST(HistogramBars, TheStepReadsTheSameUnderADecimalCommaLocale)
{
    // A null locale only asks for the current one. The name is copied into a string because a
    // later setlocale call may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale cannot be set here (scripts/setup makes it)";
    // The locale belongs to the whole process, so the destructor puts it back on each way out of
    // the test, a failed assertion's early return included. Otherwise the tests that follow would
    // run under the decimal comma.
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
    } restore{previous};
    EXPECT_DOUBLE_EQ(AxisStep(0.0, 25.0, 5, 2), 2.5);
    // Neither a width nor a number of decimals is given here, yet the step keeps its one decimal:
    // 25 / 10 stays 2.5 and does not become 2 or 3.
    EXPECT_DOUBLE_EQ(AxisStep(0.0, 25.0, 0, -1), 2.5);
    EXPECT_DOUBLE_EQ(AxisStep(4.9, 5.1, 5, 1), 0.1);
    // The whole layout is the one the C locale gives.
    const std::vector<double> values = {0.0, 3.0, 12.5, 25.0};
    const HistogramLayout comma = BuildHistogram(Input(values, 2));
    // The comma layout is complete by now, so the switch affects only the second one. The guard
    // above still brings back the earlier locale at the end.
    std::setlocale(LC_ALL, "C");
    const HistogramLayout c = BuildHistogram(Input(values, 2));
    EXPECT_DOUBLE_EQ(comma.step, c.step);
    EXPECT_DOUBLE_EQ(comma.axisLow, c.axisLow);
    EXPECT_DOUBLE_EQ(comma.axisHigh, c.axisHigh);
    EXPECT_EQ(Counts(comma), Counts(c));
}

// Equal values have a range of zero, which gives no step. One resolution of 0.1 is taken off and
// added, so seven times 5.0 is laid out over 4.9 to 5.1.
TEST(HistogramBars, EqualValuesWidenByTheResolutionAndRaiseTheStep)
{
    const std::vector<double> values(7, 5.0);
    const HistogramLayout layout = BuildHistogram(Input(values));
    // 0.02 prints as 0.0 with one decimal and is raised by 0.1.
    EXPECT_DOUBLE_EQ(AxisStep(4.9, 5.1, 5, 1), 0.1);
    EXPECT_DOUBLE_EQ(layout.step, 0.1);
    ASSERT_EQ(layout.bars.size(), 12u);
    // 4.9, 5.0 and 5.1 up to 5.2 counted, then padded alternately at the end and the front.
    int counted = 0;
    for (const HistogramBar& bar : layout.bars)
        counted += bar.kind == HistogramBar::COUNTED;
    EXPECT_EQ(counted, 3);
    // Three of the twelve bars are counted, so nine are padding. The end takes the first and then
    // they alternate: five after 5.2 reach 5.7 and four before 4.9 reach 4.5, and 5.7 - 4.5 is
    // twelve steps of 0.1.
    EXPECT_NEAR(layout.axisLow, 4.9 - 0.4, 1e-9);
    EXPECT_NEAR(layout.axisHigh, 5.2 + 0.5, 1e-9);
    EXPECT_EQ(layout.countMaximum, 7);
    // The count itself serves as the condition, so this finds the first bar that holds a value. It
    // must start at 5.0: a value on a boundary belongs to the bar it opens, not to the one it
    // closes.
    const auto full = std::find_if(layout.bars.begin(), layout.bars.end(), [](const HistogramBar& bar) { return bar.count; });
    ASSERT_NE(full, layout.bars.end());
    EXPECT_NEAR(full->low, 5.0, 1e-9);
}

TEST(HistogramBars, DisplayBoundsGiveZeroWidthUnderflowAndOverflowBars)
{
    const std::vector<double> values = Tenths(10, 20);
    // Where a use flag is false its bound is a mere filler of 0. The underflow and overflow are
    // counts of values, and bars is the length of the whole layout with the zero-width bars in it.
    struct Case {
        const char* name;
        bool useMinimum;
        double minimum;
        bool useMaximum;
        double maximum;
        int underflow;
        int overflow;
        size_t bars;
    };
    // The bounds are not symmetrical. A value equal to the minimum is shown, so 1.5 leaves five
    // below it (1.0 to 1.4); a value equal to the maximum is overflow, so 1.5 puts six there (1.5
    // to 2.0). With 1.2 and 1.8, two fall below and three (1.8, 1.9, 2.0) beyond.
    const Case cases[] = {
        {"minimum 1.5", true, 1.5, false, 0, 5, 0, 12},
        {"maximum 1.5", false, 0, true, 1.5, 0, 6, 12},
        {"both 1.2 and 1.8", true, 1.2, true, 1.8, 2, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bounds are set after Input has run, so dataLow and dataHigh still span all the
        // values, 1.0 to 2.0, and not just the displayed part.
        HistogramInput input = Input(values);
        input.useMinimum = c.useMinimum;
        input.minimum = c.minimum;
        input.useMaximum = c.useMaximum;
        input.maximum = c.maximum;
        const HistogramLayout layout = BuildHistogram(input);
        EXPECT_EQ(layout.underflow, c.underflow);
        EXPECT_EQ(layout.overflow, c.overflow);
        ASSERT_EQ(layout.bars.size(), c.bars);
        if (c.useMinimum) {
            EXPECT_EQ(layout.bars.front().kind, HistogramBar::BELOW);
            EXPECT_DOUBLE_EQ(layout.bars.front().low, c.minimum);
            EXPECT_DOUBLE_EQ(layout.bars.front().high, c.minimum);
            EXPECT_EQ(layout.bars.front().count, c.underflow);
        }
        if (c.useMaximum) {
            EXPECT_EQ(layout.bars.back().kind, HistogramBar::BEYOND);
            EXPECT_DOUBLE_EQ(layout.bars.back().low, c.maximum);
            EXPECT_EQ(layout.bars.back().count, c.overflow);
        }
        // Each value must be counted in exactly one bar: the hidden ones appear in the zero-width
        // bars, so the sum is eleven whatever the bounds are.
        int total = 0;
        for (const HistogramBar& bar : layout.bars)
            total += bar.count;
        EXPECT_EQ(total, static_cast<int>(values.size()));
    }
}

// Ranges that cannot be stepped draw nothing rather than loop; odd values are counted where
// they belong or not at all.
TEST(HistogramBars, BadRangesAndValuesNeverHangAndCountSoundly)
{
    // The distance from -huge to huge is beyond what a double can hold and becomes infinite, so no
    // finite step can come from it.
    const double huge = std::numeric_limits<double>::max();
    // The three counts are compared only where bars is true. The member counted means values in
    // bars of normal width, apart from the underflow and overflow.
    struct Case {
        const char* name;
        std::vector<double> values;
        bool useMinimum;
        double minimum;
        bool useMaximum;
        double maximum;
        int decimals;
        bool bars;
        int underflow;
        int overflow;
        int counted;
    };
    // Near 1e17 neighbouring doubles are 16 apart, so a step of 16 / 10 = 1.6 added to the low end
    // gives the low end again and a loop would never advance. Likewise 1e300 widened by 0.1 is
    // still 1e300, which leaves a range of zero. Infinities count as underflow and overflow even
    // with no display bound set.
    const Case cases[] = {
        {"display minimum equal to maximum", {1, 2, 3}, true, 2, true, 2, 1, false, 0, 0, 0},
        {"display minimum above maximum", {1, 2, 3}, true, 5, true, 1, 1, false, 0, 0, 0},
        {"NaN values are left out", {kNaN, 1.0, kNaN, 1.5}, false, 0, false, 0, 1, true, 0, 0, 2},
        {"only NaN", {kNaN, kNaN}, false, 0, false, 0, 1, true, 0, 0, 0},
        {"infinities below and beyond", {-kInf, 1.0, 2.0, kInf, kInf}, false, 0, false, 0, 1, true, 1, 2, 2},
        {"the whole double range", {-huge, huge}, false, 0, false, 0, 1, false, 0, 0, 0},
        {"equal values beyond the resolution", {1e300, 1e300}, false, 0, false, 0, 1, false, 0, 0, 0},
        {"a step lost in the magnitude", {1e17, 1e17 + 16}, false, 0, false, 0, 3, false, 0, 0, 0},
        {"a thousand decimals", {1.0, 1.5}, false, 0, false, 0, 1000, true, 0, 0, 2},
        {"whole numbers", {0, 100}, false, 0, false, 0, -1, true, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramInput input = Input(c.values, c.decimals);
        input.useMinimum = c.useMinimum;
        input.minimum = c.minimum;
        input.useMaximum = c.useMaximum;
        input.maximum = c.maximum;
        const HistogramLayout layout = BuildHistogram(input);
        EXPECT_EQ(!layout.bars.empty(), c.bars);
        if (!c.bars)
            continue;
        // Just a ceiling, since these ranges need not end at the usual twelve bars. What matters
        // is that the number of bars stays small whatever the input.
        EXPECT_LE(layout.bars.size(), 14u);
        EXPECT_EQ(layout.underflow, c.underflow);
        EXPECT_EQ(layout.overflow, c.overflow);
        int counted = 0;
        // The two comparisons are joined before the conditional picks a count, so both normal
        // kinds add theirs. The zero-width bars are left out because the underflow and overflow
        // have been compared on their own.
        for (const HistogramBar& bar : layout.bars)
            counted += bar.kind == HistogramBar::COUNTED || bar.kind == HistogramBar::PADDED ? bar.count : 0;
        EXPECT_EQ(counted, c.counted);
    }
}

TEST(HistogramBars, WholeNumbersJustBelowABoundStayInTheirBar)
{
    // Steps of 100,000,000: the rounding allowance is a fraction of the format's resolution,
    // not of the step, so 99,999,999 is not taken for 100,000,000.
    const std::vector<double> values{0, 99999999, 100000000, 1000000000};
    const HistogramLayout layout = BuildHistogram(Input(values, 0));
    // A tenth of 1,000,000,000. The counts below mean something only with this step, so the test
    // stops here if it differs.
    ASSERT_DOUBLE_EQ(layout.step, 100000000);
    ASSERT_GE(layout.bars.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.bars[0].low, 0);
    // Holds 0 and 99,999,999, which is one resolution below the bound. 100,000,000 lies on the
    // bound and opens the next bar.
    EXPECT_EQ(layout.bars[0].count, 2);
    EXPECT_EQ(layout.bars[1].count, 1);
}

TEST(HistogramBars, ItemFormatPrintsLabelsLeftTrimmed)
{
    // The arguments are value, width and decimals. The width of 8 pads "1.250" on the left and the
    // padding is then trimmed. With a width of -1 the three decimals are ignored as well, which is
    // why the next line has a single one.
    EXPECT_EQ(FormatItemValue(1.25, 8, 3), "1.250");
    EXPECT_EQ(FormatItemValue(1.25, -1, 3), "1.2"); // "%4.1f" without a width
    EXPECT_EQ(FormatItemValue(-7, 6, 0), "-7");
    EXPECT_EQ(FormatItemValue(2, 100000, 2).size(), 4u); // a hostile width is held
}

// Holds an English pane that is never shown on a screen. The tests call its methods directly and
// read pixels from the image that Render returns; ShowHistogram leaves the pane rendered, with bar
// rectangles that match image_.
class GraphPane : public ::testing::Test {
protected:
    GraphPane() : strings_(GleanorStrings(), LanguageId::English), view_(strings_)
    {
        view_.resize(312, 248);
        // Called by hand because Qt holds back the resize event of a widget that is not shown, so
        // the new size would not reach the layout.
        view_.ResetLayout();
    }

    // Page 0 is the histogram. The width of 5 and the single decimal are those of Input above, so
    // the same values give the same bars here. The default colour is red, whose byte is the
    // lowest.
    void ShowHistogram(std::vector<double> values, uint32_t colour = 0x000000FF)
    {
        view_.page = 0;
        view_.formatWidth = 5;
        view_.formatDecimals = 1;
        view_.colour = colour;
        view_.SetValues(std::move(values));
        image_ = view_.Render();
    }
    // A point on the bar's bottom edge, which every bar has, however low.
    static QPoint Centre(const HistogramBar& bar)
    {
        // For the first of twelve bars, from x = 27 to 47, this gives 37. A point higher up would
        // miss a bar that is one pixel high.
        return QPoint((bar.rect.left() + bar.rect.right()) / 2, bar.rect.bottom());
    }
    // Finds the leftmost bar with a value in it; the pane must have bars. If none is filled the
    // expectation fails, and the first bar is returned so that the end iterator is not
    // dereferenced. Use the result before the next zoom or render replaces the bars.
    const HistogramBar& FirstFull() const
    {
        const auto& bars = view_.Bars();
        const auto bar = std::find_if(bars.begin(), bars.end(), [](const HistogramBar& b) { return b.count > 0; });
        EXPECT_NE(bar, bars.end());
        return bar == bars.end() ? bars.front() : *bar;
    }
    // Counts the values of the current view, so after a zoom it gives the values of the zoomed
    // part and not those passed to ShowHistogram.
    int Total() const
    {
        int total = 0;
        for (const HistogramBar& bar : view_.Bars())
            total += bar.count;
        return total;
    }

    // The table must be declared before the pane: members are built in this order and the pane is
    // constructed with the table, and they are destroyed in reverse.
    CStringTable strings_;
    CViewHistgram view_;
    QImage image_;
};

TEST_F(GraphPane, LayoutFollowsTheClientSize)
{
    // W = 300, H = 236.
    EXPECT_EQ(view_.AxisLeft(), 25);
    EXPECT_EQ(view_.AxisTop(), 19);
    // The axis starts at 25 and runs to the right end, 25 + 275 = 300. Downwards it ends at 19 +
    // 190 = 209, which leaves 27 of the 236 pixels below it.
    EXPECT_EQ(view_.AxisWidth(), 275);
    EXPECT_EQ(view_.AxisHeight(), 190);
}

TEST_F(GraphPane, BarsArePaintedInTheItemColourWithTheStoredRectangles)
{
    ShowHistogram({1.0, 1.1, 1.1, 1.2, 1.2, 1.2, 2.0}, 0x000000FF);
    const std::vector<HistogramBar>& bars = view_.Bars();
    ASSERT_EQ(bars.size(), 12u);
    // 275 / 12 is 22 in whole pixels, and the 11 left over stay free at the right. The first bar
    // runs from 27 to 47 and the second starts at 49, so a column stays free between them.
    const int w = view_.AxisWidth() / 12;
    const int bottom = view_.AxisTop() + view_.AxisHeight();
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[i].rect.left(), view_.AxisLeft() + static_cast<int>(i) * w + 2);
        EXPECT_EQ(bars[i].rect.right(), view_.AxisLeft() + static_cast<int>(i) * w + w);
        EXPECT_EQ(bars[i].rect.bottom(), bottom);
    }
    // The largest count reaches the top of the axis; red is the low byte of the colour.
    EXPECT_EQ(bars[2].count, 3);
    EXPECT_NEAR(bars[2].rect.top(), view_.AxisTop(), 1);
    EXPECT_EQ(image_.pixelColor(bars[2].rect.center().x(), bottom - 2), QColor(255, 0, 0));
    // Two values against the largest count of three: 190 * 2 / 3 is 126 in whole pixels, so the
    // bar's top is at 209 - 126 = 83.
    EXPECT_EQ(bars[1].rect.top(), bottom - 190 * 2 / 3);
    // An empty bar leaves the background black.
    EXPECT_EQ(image_.pixelColor(QPoint(bars[5].rect.center().x(), bottom - 5)), QColor(0, 0, 0));
}

TEST_F(GraphPane, ASingleValueAmongManyIsAtLeastOnePixelHigh)
{
    // In proportion the single value would be 190 / 5000 of a pixel high and vanish. It has to be
    // held to one pixel so that it can be seen and clicked.
    std::vector<double> values(5000, 1.0);
    values.push_back(2.0);
    ShowHistogram(values);
    const HistogramBar* last = nullptr;
    for (const HistogramBar& bar : view_.Bars())
        if (bar.count == 1)
            last = &bar;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rect.bottom() - last->rect.top(), 1);
}

TEST_F(GraphPane, ZoomInTwiceOutOnceThenOutFully)
{
    ShowHistogram(Tenths(10, 40)); // bars of 0.3, three values each
    ASSERT_EQ(FirstFull().count, 3);
    view_.ZoomIn(Centre(FirstFull()));
    // The next click is aimed at a bar's rectangle, so the zoomed view is rendered before the bars
    // are read again.
    image_ = view_.Render();
    EXPECT_EQ(view_.ZoomDepth(), 1);
    EXPECT_EQ(Total(), 3); // the values of the bar clicked, 1.0 to 1.2
    // A tenth of so narrow a range prints as 0.0 and is raised to 0.1, so the three values now
    // have a bar each and the second zoom keeps one of them.
    view_.ZoomIn(Centre(FirstFull()));
    image_ = view_.Render();
    EXPECT_EQ(view_.ZoomDepth(), 2);
    EXPECT_EQ(Total(), 1);
    view_.ZoomOut(Centre(FirstFull()));
    image_ = view_.Render();
    EXPECT_EQ(view_.ZoomDepth(), 1);
    EXPECT_EQ(Total(), 3);
    // Beside every bar: back to the full view, by either button.
    view_.ZoomOut(QPoint(1, 1));
    image_ = view_.Render();
    EXPECT_EQ(view_.ZoomDepth(), 0);
    EXPECT_EQ(Total(), 31);
    view_.ZoomIn(Centre(FirstFull()));
    ASSERT_EQ(view_.ZoomDepth(), 1);
    // Zooming in beside the bars also drops the whole zoom, and the depth is 0 at once, before
    // another render.
    view_.ZoomIn(QPoint(1, 1));
    EXPECT_EQ(view_.ZoomDepth(), 0);
}

TEST_F(GraphPane, ZeroWidthBarsDoNotZoomAndTipWithoutTheirOpenSide)
{
    // Of the eleven values 1.0 to 1.4 fall below and 1.8 to 2.0 beyond, which gives the counts 5
    // and 3 in the tips. The values 1.5, 1.6 and 1.7 get bars of their own.
    view_.SetDisplayRange(true, 1.5, true, 1.8);
    ShowHistogram(Tenths(10, 20));
    const std::vector<HistogramBar>& bars = view_.Bars();
    ASSERT_EQ(bars.front().kind, HistogramBar::BELOW);
    ASSERT_EQ(bars.back().kind, HistogramBar::BEYOND);
    // A zero-width bar has the same low and high, so there is no range to zoom into and the depth
    // stays 0.
    view_.ZoomIn(Centre(bars.front()));
    EXPECT_EQ(view_.ZoomDepth(), 0);
    EXPECT_EQ(view_.TipTextAt(Centre(bars.front())), QStringLiteral("Range :   - 1.5  Count : 5"));
    EXPECT_EQ(view_.TipTextAt(Centre(bars.back())), QStringLiteral("Range : 1.8 -    Count : 3"));
    const auto counted = std::find_if(bars.begin(), bars.end(), [](const HistogramBar& b) { return b.kind == HistogramBar::COUNTED; });
    ASSERT_NE(counted, bars.end());
    EXPECT_EQ(view_.TipTextAt(Centre(*counted)), QStringLiteral("Range : 1.5 - 1.6  Count : 1"));
    // Padding wholly outside both bounds gets no tip; beside the bars none either.
    const auto padded = std::find_if(bars.begin(), bars.end(), [](const HistogramBar& b) { return b.kind == HistogramBar::PADDED; });
    ASSERT_NE(padded, bars.end());
    EXPECT_FALSE(view_.TipTextAt(Centre(*padded)));
    EXPECT_FALSE(view_.TipTextAt(QPoint(1, 1)));
}

TEST_F(GraphPane, TheDisplayMinimumMovesTheLeftLabelRightOfTheUnderflowBar)
{
    view_.SetDisplayRange(true, 1.5, false, 0);
    ShowHistogram(Tenths(10, 20));
    // The underflow bar takes the first 22 pixels, so the tick is expected at 25 + 22 + 1 = 48,
    // two pixels under the axis. The second check makes sure that no tick is left at the axis
    // itself.
    const int w = view_.AxisWidth() / static_cast<int>(view_.Bars().size());
    const int tick = view_.AxisLeft() + w + 1;
    const int below = view_.AxisTop() + view_.AxisHeight() + 2;
    EXPECT_EQ(image_.pixelColor(tick, below), QColor(255, 0, 0));
    EXPECT_EQ(image_.pixelColor(view_.AxisLeft(), below), QColor(0, 0, 0));
}

TEST_F(GraphPane, WithoutValuesOrRangeNoBarsAndNoHang)
{
    // Equal bounds leave no range, so no bars are made. The later bounds of NaN and infinity are
    // ignored instead, and the same three values are laid out by their own range.
    view_.SetDisplayRange(true, 3, true, 3);
    ShowHistogram({1, 2, 3});
    EXPECT_TRUE(view_.Bars().empty());
    view_.SetDisplayRange(true, kNaN, true, kInf); // not numbers: not used
    ShowHistogram({1, 2, 3});
    EXPECT_FALSE(view_.Bars().empty());
}

TEST_F(GraphPane, PanesTooSmallDrawNothingButBlack)
{
    // A pane of 312 by 248 has 300 by 236 to lay out, 12 less each way, so a side of 11 leaves
    // nothing. Each render must still return an image of the pane's size. The widths all differ,
    // so the width alone names the failing case.
    for (const QSize size : {QSize(1, 1), QSize(11, 300), QSize(300, 11), QSize(20, 20)}) {
        SCOPED_TRACE(size.width());
        view_.resize(size);
        view_.ResetLayout();
        ShowHistogram({1, 2, 3});
        EXPECT_EQ(image_.size(), size);
    }
}

class TrendPane : public GraphPane {
protected:
    // Point 0 is the newest and has the largest value: Series(51) runs from 51 at index 0 down to
    // 1 at index 50. The paths depend on the index alone, so two series share the picture file at
    // each position.
    TrendSeries Series(int count, uint32_t colour = 0x0000FF00)
    {
        TrendSeries line;
        line.colour = colour;
        line.width = 5;
        line.decimals = 1;
        line.key = "002_Area_-1";
        line.label = "002_Area";
        for (int k = 0; k < count; ++k) {
            TrendPoint point;
            point.value = count - k; // newest first, rising
            point.picturePath = "/r/p" + std::to_string(k) + "_M001C1.BMP";
            line.points.push_back(point);
        }
        return line;
    }
    // Page 1 is the trend graph, and the key is the one Series gives its line. The series must be
    // in the pane before this call. Rendering fills x, y and drawn in the pane's own copy, so
    // tests read the points from view_.series and not from their local line.
    void Show()
    {
        view_.page = 1;
        view_.key = "002_Area_-1";
        image_ = view_.Render();
    }
};

TEST_F(TrendPane, FiftyOnePointsFillTheAxisFromOldestToNewest)
{
    view_.series.push_back(Series(51));
    Show();
    // Fifty-one points have fifty gaps, so they stand 275 / 50 = 5.5 pixels apart, from x = 300
    // for the newest to x = 25 for the oldest.
    const std::vector<TrendPoint>& points = view_.series[0].points;
    EXPECT_EQ(points[0].x, view_.AxisLeft() + view_.AxisWidth());
    EXPECT_EQ(points[50].x, view_.AxisLeft());
    // The newest (largest) on the top line, the oldest on the bottom line.
    EXPECT_EQ(points[0].y, view_.AxisTop() - 1);
    EXPECT_EQ(points[50].y, view_.AxisTop() + view_.AxisHeight() - 1);
    EXPECT_EQ(image_.pixelColor(points[25].x, points[25].y), QColor(0, 255, 0));
}

TEST_F(TrendPane, PointsBeyondFiftyOneAreClippedAtTheAxis)
{
    view_.series.push_back(Series(80, 0x000000FF));
    Show();
    const std::vector<TrendPoint>& points = view_.series[0].points;
    // Index 50 lies on the axis itself. Index 51 would stand 5.5 pixels to the left of it, among
    // the labels.
    EXPECT_TRUE(points[50].drawn);
    EXPECT_FALSE(points[51].drawn);
    // Nothing of the red series left of the axis (the labels there are green).
    for (int x = 0; x < view_.AxisLeft() - 3; ++x)
        for (int y = 0; y < view_.height(); ++y)
            ASSERT_NE(image_.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
}

TEST_F(TrendPane, DisplayRangeAndFlatSeriesPlacePointsSoundly)
{
    TrendSeries line = Series(5);
    line.useMinimum = true;
    line.minimum = 2;
    line.useMaximum = true;
    line.maximum = 4;
    line.points[0].value = 100;  // above the maximum: the top line
    line.points[4].value = -100; // below the minimum: the bottom line
    line.points[2].value = kNaN; // not drawn
    // The pane takes a copy, so every change to the line has to be made before this.
    view_.series.push_back(line);
    TrendSeries flat = Series(3, 0x00FF0000);
    flat.key = "003_Flat_-1";
    for (TrendPoint& point : flat.points)
        point.value = 7;
    view_.series.push_back(flat);
    Show();
    const std::vector<TrendPoint>& points = view_.series[0].points;
    EXPECT_EQ(points[0].y, view_.AxisTop() - 1);
    EXPECT_EQ(points[4].y, view_.AxisTop() + view_.AxisHeight() - 1);
    EXPECT_FALSE(points[2].drawn);
    // A series whose maximum equals its minimum lies on the middle line.
    for (const TrendPoint& point : view_.series[1].points)
        EXPECT_EQ(point.y, static_cast<int>(std::lround(view_.AxisTop() + 50 * view_.AxisHeight() / 100.0 - 1)));
}

// The two extreme values set a range of 0 to 10, which puts 5 halfway. The line is then level
// around the points examined, so a coloured pixel three below a point comes from its circle and
// not from the line.
TEST_F(TrendPane, JudgementsGiveRedAndGreenCirclesAndNoneWhenEmpty)
{
    TrendSeries line = Series(30);
    for (TrendPoint& point : line.points)
        point.value = 5; // all on the middle line, clear of the axes
    line.points[0].value = 10;
    line.points[1].value = 0;
    line.points[10].judgement = "NG";
    line.points[20].judgement = "OK";
    line.points[29].judgement = "ER";
    view_.series.push_back(line);
    Show();
    const std::vector<TrendPoint>& points = view_.series[0].points;
    const auto at = [&](int k, int dy) { return image_.pixelColor(points[k].x, points[k].y + dy); };
    EXPECT_EQ(at(10, 3), QColor(255, 0, 0));
    EXPECT_EQ(at(20, 3), QColor(0, 255, 0));
    EXPECT_EQ(at(29, 3), QColor(255, 0, 0)); // anything but "OK" is red
    EXPECT_EQ(at(5, 3), QColor(0, 0, 0));
}

TEST_F(TrendPane, ADoubleClickNearAPointGathersItsSeriesFromThatPosition)
{
    TrendSeries first = Series(4);
    TrendSeries second = Series(4, 0x000000FF);
    second.key = "003_Far_-1";
    second.label = "003_Far";
    for (TrendPoint& point : second.points)
        point.value = -point.value; // the second series falls: its points lie apart from the first
    // With -100 as the minimum, the values -4 to -1 are squeezed into the top few per cent of the
    // axis, well away from the point at value 3 that is clicked.
    second.useMinimum = true;
    second.minimum = -100;
    first.points[1].judgement = "NG";
    first.points[1].date = "2026/12/12";
    view_.series = {first, second};
    Show();
    const TrendPoint& target = view_.series[0].points[1];
    int start = -1;
    // The click is a few pixels off and must still find the point. The result has an entry for
    // each of the series' four positions, and start, preset to -1, receives the index of the point
    // hit.
    std::vector<NgPictureEntry> hit = view_.GatherPointPictures(QPoint(target.x + 3, target.y - 2), start);
    EXPECT_EQ(start, 1);
    ASSERT_EQ(hit.size(), 4u);
    EXPECT_EQ(hit[1].judgement, "NG");
    EXPECT_EQ(hit[1].date, "2026/12/12");
    ASSERT_EQ(hit[1].lines.size(), 1u); // only the series hit
    EXPECT_EQ(hit[1].lines[0].item, "002_Area");
    // Index 1 of four points has the value 4 - 1 = 3, printed with the series' one decimal. The
    // item is the label and not the key, which would end in "_-1".
    EXPECT_EQ(hit[1].lines[0].value, "3.0");
    EXPECT_EQ(hit[1].lines[0].path, "/r/p1_M001C1.BMP");
    ASSERT_EQ(hit[1].pictures.size(), 1u);
    EXPECT_EQ(hit[1].pictures.begin()->first, "/r/p1_M001C1.BMP");
    // Beside every point: all series from position 0.
    std::vector<NgPictureEntry> all = view_.GatherPointPictures(QPoint(0, 0), start);
    EXPECT_EQ(start, 0);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].lines.size(), 2u);
    EXPECT_EQ(all[0].pictures.size(), 1u); // both series' points share the picture file
}

TEST_F(TrendPane, NoSeriesClearsThePaneToBlackButTheAxes)
{
    Show();
    EXPECT_EQ(image_.pixelColor(view_.AxisLeft() + 50, view_.AxisTop() + 50), QColor(0, 0, 0));
    EXPECT_EQ(image_.pixelColor(view_.AxisLeft() - 3, view_.AxisTop() + 50), QColor(0, 255, 0));
    // Any value would do: with no series there are no entries to start from.
    int start = 7;
    EXPECT_TRUE(view_.GatherPointPictures(QPoint(0, 0), start).empty());
}

} // namespace
