/*
 * Draws values as a histogram on page 0 or as trend lines on page 1, and answers tool tips and
 * double clicks on what was drawn. BuildHistogram turns values and limits into bars without
 * knowing the widget; DrawHistogram then gives the bars their pixel rectangles. Render redoes the
 * picture at each paint and leaves behind the layout, ticks, scales and point positions that the
 * labels, tool tips and mouse handlers read, so these work on the last paint. Double clicks on the
 * histogram change a stack of zoom frames, whose top frame replaces the full values at the next
 * paint.
 */
#include "harvmon/app/view_histgram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "harvmon/app/gleanor_strings.h"
#include "harvmon/result_data.h"
#include "harvmon/result_statistics.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "ui/string_table.h"

namespace {

// A tenth of the range, as printed, never gives more bars than this; a range that would is
// refused rather than stepped through.
constexpr int kMaxBars = 256;
// Values and bounds lie on the grid of the format's resolution, and meet to within rounding:
// this fraction of the resolution decides on which side of a bound a value lies.
constexpr double kGridTolerance = 1e-6;

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// The smallest step the format can print: 0.01 for two decimals, 1 for a negative count. Decimals
// beyond kMaxValueDigits are cut to it.
double Resolution(int decimals)
{
    return decimals < 0 ? 1.0 : std::pow(10.0, -std::min(decimals, kMaxValueDigits));
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// Scaled by the smaller of step and resolution, because with negative decimals the step can be far
// finer than the resolution of 1.
double Tolerance(double step, int decimals)
{
    return std::min(step, Resolution(decimals)) * kGridTolerance;
}

// The place of a value among bars of one step from `low`: below 0 under the first bar, at or
// beyond `count` past the last.
double BarPlace(double value, double low, double step, double tolerance)
{
    // Adding the tolerance before the floor puts a value that rounding left just under a bound
    // into the bar that starts there. A bar thus holds its lower bound and not its upper one.
    return std::floor((value - low + tolerance) / step);
}

} // namespace

std::string FormatItemField(double value, int width, int decimals)
{
    return ValueText(value, width, decimals);
}

// Drops the padding in front that fills the field to its width; a text of blanks alone becomes
// empty.
std::string FormatItemValue(double value, int width, int decimals)
{
    std::string text = FormatItemField(value, width, decimals);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// A tenth of the range, brought to a number the format can print, so that bar bounds read exactly
// as labelled. From 0 to 1.23 with two decimals the exact tenth is 0.123; printed as 0.12 it falls
// short, and one resolution more makes it 0.13.
double AxisStep(double start, double end, int width, int decimals)
{
    const double exact = (end - start) / 10;
    const std::string printed = decimals < 0 ? Format("%f", exact) : ValueText(exact, std::max(width, 0), decimals);
    double step = ParseDouble(printed);
    if (step < exact)
        step += Resolution(decimals);
    return step;
}

// Works in four stages: choose the range, derive step and number of bars, count the values, then
// pad with empty bars and add the outer ones. A range that cannot be divided returns a layout
// without bars, which the drawing takes as nothing to show.
HistogramLayout BuildHistogram(const HistogramInput& input)
{
    HistogramLayout layout;
    const double r = Resolution(input.decimals);
    const double a = input.dataLow;
    const double b = input.dataHigh;
    double s = a;
    double B = b;
    // A limit in use replaces the data's own end. Where all data lies beyond a single limit, the
    // other end is set ten resolutions away from it, so the range keeps a width: a minimum of 5
    // with data up to 3 and two decimals gives 5 to 5.1.
    if (input.useMinimum && input.useMaximum) {
        s = input.minimum;
        B = input.maximum;
    } else if (input.useMinimum) {
        s = input.minimum;
        B = b < input.minimum ? input.minimum + 10 * r : b;
    } else if (input.useMaximum) {
        B = input.maximum;
        // Equal data gets one resolution on either side. For 5 with two decimals the range is 4.99
        // to 5.01, the step 0.01, and three bars start at 4.99, 5.00 and 5.01, with the data in
        // the middle one.
        s = a > input.maximum ? input.maximum - 10 * r : a;
    } else if (a == b) {
        s = a - r;
        B = b + r;
    }
    // An empty or reversed range has no step to walk it with.
    if (!std::isfinite(s) || !std::isfinite(B) || !(B > s))
        return layout;
    const double step = AxisStep(s, B, input.width, input.decimals);
    // At very large magnitudes a small step vanishes in the rounding of a double; adding it would
    // leave the bound where it was and give bars without width.
    if (!std::isfinite(step) || !(step > 0) || s + step == s || B - step == B)
        return layout;
    const double tolerance = Tolerance(step, input.decimals);

    // The counted bars: `count` steps from `low` up to `high`.
    double low = s;
    double high = B;
    double steps = 0;
    // With a maximum alone the bars are laid from the upper end, so that one ends exactly on the
    // limit. For 0.5 to 10 with step 0.95 the tolerance keeps the quotient from rounding above 10,
    // which would add an eleventh bar.
    if (input.useMaximum && !input.useMinimum) {
        // B minus whole steps until it is at or below s.
        steps = std::max(1.0, std::ceil((B - s - tolerance) / step));
        low = B - steps * step;
    } else if (input.useMaximum) {
        // As many steps from s as end at or below B.
        steps = std::floor((B - s + tolerance) / step);
    } else {
        // s plus whole steps until it is above B.
        steps = std::floor((B - s + tolerance) / step) + 1;
        // The extra step gives the largest value a bar of its own where it lies on a bound: 0 to 1
        // with step 0.1 makes eleven bars, the last from 1.0 to 1.1.
        high = s + steps * step;
    }
    // Written as a negation so that NaN is refused too. It has to come before the cast, since
    // converting a double too large for int is undefined.
    if (!(steps <= kMaxBars))
        return layout;
    const int count = static_cast<int>(steps);

    std::vector<HistogramBar>& bars = layout.bars;
    bars.reserve(static_cast<size_t>(count) + 16);
    // Each bound is computed from low rather than by adding up steps, so rounding errors do not
    // pile up along the axis.
    for (int i = 0; i < count; ++i)
        bars.push_back({low + i * step, low + (i + 1) * step, 0, {}, HistogramBar::COUNTED});
    for (const double value : input.values) {
        if (std::isnan(value))
            continue;
        // Infinite values skip the arithmetic and go straight to the outside counts; NaN belongs
        // to no side and is left out.
        const double place = std::isinf(value) ? (value < 0 ? -1.0 : count) : BarPlace(value, low, step, tolerance);
        if (place < 0)
            ++layout.underflow;
        else if (place >= count)
            ++layout.overflow;
        else
            ++bars[static_cast<size_t>(place)].count;
    }

    // Padding to twelve places.
    const int target = 10 + (input.useMinimum ? 0 : 1) + (input.useMaximum ? 0 : 1);
    // The new bar joins the outermost one, or the range's own end when no whole step fitted
    // between two close limits.
    const auto addFront = [&] {
        const double front = bars.empty() ? low : bars.front().low;
        bars.insert(bars.begin(), {front - step, front, 0, {}, HistogramBar::PADDED});
    };
    const auto addBack = [&] {
        const double back = bars.empty() ? high : bars.back().high;
        bars.push_back({back, back + step, 0, {}, HistogramBar::PADDED});
    };
    // Padding goes to the side without a limit. With none or both it alternates, starting at the
    // back with none and at the front with both.
    bool atEnd = !input.useMaximum;
    for (int missing = target - static_cast<int>(bars.size()); missing > 0; --missing) {
        if (input.useMinimum && !input.useMaximum) {
            addBack();
        } else if (input.useMaximum && !input.useMinimum) {
            addFront();
        } else {
            if (atEnd)
                addBack();
            else
                addFront();
            atEnd = !atEnd;
        }
    }
    // With both bounds the axis keeps them; otherwise it spans the padded bars.
    const bool bothBounds = input.useMinimum && input.useMaximum;
    layout.axisLow = bothBounds || bars.empty() ? low : bars.front().low;
    layout.axisHigh = bothBounds || bars.empty() ? high : bars.back().high;
    // The outer bars have equal bounds, which is how ZoomIn knows them as bars it cannot divide.
    // They come after the padding, which would otherwise continue from them.
    if (input.useMinimum)
        bars.insert(bars.begin(), {low, low, layout.underflow, {}, HistogramBar::BELOW});
    if (input.useMaximum)
        bars.push_back({high, high, layout.overflow, {}, HistogramBar::BEYOND});

    layout.step = step;
    // The outside counts take part even where no bar shows them, as with an infinite value and no
    // limits.
    layout.countMaximum = std::max(layout.underflow, layout.overflow);
    for (const HistogramBar& bar : bars)
        layout.countMaximum = std::max(layout.countMaximum, bar.count);
    return layout;
}

CViewHistgram::CViewHistgram(const CStringTable& strings, QWidget* parent) : QWidget(parent), strings_(strings)
{
    // Tells Qt not to clear the background first, since paintEvent covers the whole widget with
    // its image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ResetLayout();
}

// The data range comes from the finite values alone and is 0 to 0 when there are none. An open
// zoom frame holds its own values and stays on show, and no repaint is requested here.
void CViewHistgram::SetValues(std::vector<double> values)
{
    values_ = std::move(values);
    bool any = false;
    dataLow_ = 0;
    dataHigh_ = 0;
    for (const double value : values_) {
        if (!std::isfinite(value))
            continue;
        dataLow_ = any ? std::min(dataLow_, value) : value;
        dataHigh_ = any ? std::max(dataHigh_, value) : value;
        any = true;
    }
}

// Derives the plot geometry from the widget size and returns to an empty view. A widget of 612 by
// 252 gets x0_ 50, axisX_ 550, y0_ 20 and axisY_ 200. Drawing relies on these stored numbers while
// Render sizes its image anew, so after a size change this must run again. Values, series and
// limits are lost and have to be set after it.
void CViewHistgram::ResetLayout()
{
    plotW_ = width() - 12;
    plotH_ = height() - 12;
    axisX_ = plotW_ / 12 * 11;
    axisY_ = plotH_ / 12 * 10;
    x0_ = plotW_ / 12;
    y0_ = plotH_ / 12;
    labelX_ = x0_ / 2;
    labelGap_ = y0_ / 2;
    ClearData();
    zoom_.clear();
    useMinimum_ = useMaximum_ = false;
    minimum_ = maximum_ = 0;
    minimumInForce_ = maximumInForce_ = false;
    leftTick_ = x0_;
    rightTick_ = x0_ + axisX_;
}

// Zoom frames and display limits survive this; ResetLayout drops them as well. Emptying the layout
// also leaves BarAt with nothing to find.
void CViewHistgram::ClearData()
{
    ResetRange();
    values_.clear();
    layout_ = {};
    series.clear();
    drewBars_ = drewSeries_ = false;
}

void CViewHistgram::ResetRange()
{
    dataLow_ = dataHigh_ = 0;
    scaleHigh_ = scaleLow_ = 0;
}

// An infinite or NaN limit counts as not set, which keeps it out of the range arithmetic. The
// limits apply to the full view; a zoom frame is drawn without them.
void CViewHistgram::SetDisplayRange(bool useMinimum, double minimum, bool useMaximum, double maximum)
{
    useMinimum_ = useMinimum && std::isfinite(minimum);
    minimum_ = useMinimum_ ? minimum : 0;
    useMaximum_ = useMaximum && std::isfinite(maximum);
    maximum_ = useMaximum_ ? maximum : 0;
}

// More than a getter: it rebuilds the state that hit tests read later. The page has to be drawn
// before the axes, whose ticks and labels use the results.
QImage CViewHistgram::Render()
{
    // At least one pixel each way, because an image of size zero is null and cannot be painted on.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    scaleHigh_ = 1.0;
    drewBars_ = drewSeries_ = false;
    if (page == 0)
        DrawHistogram(painter);
    else if (page == 1)
        DrawTrend(painter);
    if (page == 0 || page == 1)
        DrawAxesAndLabels(painter);
    return image;
}

void CViewHistgram::paintEvent(QPaintEvent* /*event*/)
{
    const QImage image = Render();
    QPainter(this).drawImage(0, 0, image);
}

void CViewHistgram::DrawHistogram(QPainter& painter)
{
    // In a zoom the limits stay unset in the input, so the bars spread over the frame's range and
    // no outer bars appear.
    HistogramInput input;
    if (!zoom_.empty()) {
        const ZoomFrame& frame = zoom_.back();
        input.dataLow = frame.low;
        input.dataHigh = frame.high;
        input.values = frame.values;
    } else {
        input.dataLow = dataLow_;
        input.dataHigh = dataHigh_;
        input.values = values_;
        input.useMinimum = useMinimum_;
        input.minimum = minimum_;
        input.useMaximum = useMaximum_;
        input.maximum = maximum_;
    }
    input.width = formatWidth;
    input.decimals = formatDecimals;
    // Records what this paint used, not what was set, so ticks and tool tips stay right while
    // zoomed.
    minimumInForce_ = input.useMinimum;
    maximumInForce_ = input.useMaximum;
    layout_ = BuildHistogram(input);
    scaleHigh_ = layout_.countMaximum;
    scaleLow_ = 0;
    std::vector<HistogramBar>& bars = layout_.bars;
    if (bars.empty() || axisX_ <= 0 || axisY_ <= 0)
        return;
    drewBars_ = true;
    const QColor colour = ScreenColor(this->colour);
    const int n = static_cast<int>(bars.size());
    // Whole pixels per bar, the remainder staying free at the right: twelve bars on 550 pixels are
    // 45 wide and leave 10 over.
    const int w = axisX_ / n;
    const double scale = layout_.countMaximum > 0 ? static_cast<double>(axisY_) / layout_.countMaximum : 0.0;
    const int bottom = y0_ + axisY_;
    for (int i = 0; i < n; ++i) {
        HistogramBar& bar = bars[static_cast<size_t>(i)];
        int top = bottom - static_cast<int>(bar.count * scale);
        // A bar that counted something stays visible. With 200 pixels for a maximum of 1000, a
        // count of 3 comes to 0.6 pixel and is raised to one.
        if (bar.count > 0 && top >= bottom)
            top = bottom - 1;
        const int left = x0_ + i * w + 2;
        const int right = x0_ + i * w + w;
        // The hit area includes its right and bottom edges, so a bar with count 0 can still be hit
        // on the base line.
        bar.rect.setCoords(left, top, right, bottom);
        if (right > left && bottom > top)
            painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
    }
    // The inner edges of the first and last bar. They are used where a limit is in force, and
    // there that bar is the one for values outside it.
    leftTick_ = x0_ + w + 1;
    rightTick_ = x0_ + (n - 1) * w + 1;
}

// Scales each series to its own range and stores where its points landed, for GatherPointPictures
// to compare with a click.
void CViewHistgram::DrawTrend(QPainter& painter)
{
    minimumInForce_ = maximumInForce_ = false;
    if (series.empty())
        return;
    drewSeries_ = true;
    const double stepX = axisX_ / 50.0;
    const double stepY = axisY_ / 100.0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (TrendSeries& line : series) {
        if (line.points.empty())
            continue;
        bool any = false;
        double high = 0;
        double low = 0;
        // The range takes in all finite points of the series, including those past the number
        // drawn.
        for (const TrendPoint& point : line.points) {
            if (!std::isfinite(point.value))
                continue;
            high = any ? std::max(high, point.value) : point.value;
            low = any ? std::min(low, point.value) : point.value;
            any = true;
        }
        if (line.useMinimum && std::isfinite(line.minimum)) {
            low = line.minimum;
            if (low > high)
                high = low;
        }
        if (line.useMaximum && std::isfinite(line.maximum))
            high = line.maximum;
        // The series with the selected key supplies the scale labels. This comes before hidden
        // series are skipped, so its show flag reaches labelFlag and turns the labels off with it.
        if (line.key == key) {
            scaleHigh_ = high;
            scaleLow_ = low;
            labelWidth_ = line.width;
            labelDecimals_ = line.decimals;
            labelFlag = line.show;
        }
        // Cleared for hidden series too; otherwise their points would still answer clicks at the
        // places of an earlier paint.
        for (TrendPoint& point : line.points)
            point.drawn = false;
        if (!line.show)
            continue;
        const QColor colour = ScreenColor(line.colour);
        painter.setPen(QPen(colour, 1));
        bool joined = false;
        QPoint previous;
        const size_t shown = std::min(line.points.size(), static_cast<size_t>(kTrendPoints));
        for (size_t k = 0; k < shown; ++k) {
            TrendPoint& point = line.points[k];
            // NaN leaves a gap in the line, while an infinite value is drawn at the top or bottom
            // edge.
            if (std::isnan(point.value)) {
                joined = false;
                continue;
            }
            // Counted from the top: in a range of 0 to 20 the value 15 gives 25 percent, a quarter
            // of the way down.
            double percent = 50; // a series without spread lies on the middle line
            if (point.value < low)
                percent = 100;
            else if (point.value > high)
                percent = 0;
            else if (high > low)
                percent = std::clamp(std::round(100 - (point.value - low) / (high - low) * 100), 0.0, 100.0);
            // The first point lies at the right end and each further one a fiftieth of the axis to
            // the left, which matches the OLD and NEW labels.
            point.x = static_cast<int>(std::lround(x0_ + (50 - static_cast<double>(k)) * stepX));
            point.y = static_cast<int>(std::lround(y0_ + percent * stepY - 1));
            point.drawn = true;
            const QPoint at(point.x, point.y);
            if (joined)
                painter.drawLine(previous, at);
            else
                painter.drawLine(at, at + QPoint(1, 0));
            previous = at;
            joined = true;
        }
        // A second pass, so that the circles lie on top of the finished line.
        for (const TrendPoint& point : line.points) {
            if (!point.drawn || point.judgement.empty())
                continue;
            const QColor mark = point.judgement == "OK" ? kGreen : kRed;
            painter.setPen(mark);
            painter.setBrush(mark);
            painter.drawEllipse(QPoint(point.x, point.y), kCircleRadius, kCircleRadius);
        }
        painter.setBrush(Qt::NoBrush);
    }
}

void CViewHistgram::DrawAxesAndLabels(QPainter& painter)
{
    const bool histogram = page == 0;
    const QColor colour = histogram ? ScreenColor(this->colour) : kGreen;
    painter.setPen(QPen(colour, 1));
    const int bottom = y0_ + axisY_;
    painter.drawLine(x0_ - 3, y0_, x0_ - 3, bottom);
    painter.drawLine(x0_ - 3, bottom, x0_ + axisX_ + 3, bottom);
    // The tick marks the limit between the outer bar and the rest; without a limit or bars it
    // stands at the end of the axis.
    const int left = minimumInForce_ && drewBars_ ? leftTick_ : x0_;
    const int right = maximumInForce_ && drewBars_ ? rightTick_ : x0_ + axisX_;
    painter.drawLine(left, bottom, left, bottom + labelGap_);
    painter.drawLine(right, bottom, right, bottom + labelGap_);

    // Text gets a black ground so it stays readable where it crosses bars or lines.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    const int lineHeight = painter.fontMetrics().height();
    const auto textAt = [&](int x, int y, const QString& text) {
        painter.drawText(QRect(x, y, width(), lineHeight), Qt::AlignLeft | Qt::AlignTop, text);
    };
    const auto textRightTo = [&](int x, int y, const QString& text) {
        painter.drawText(QRect(0, y, std::max(0, x), lineHeight), Qt::AlignRight | Qt::AlignTop, text);
    };
    if (histogram) {
        textAt(labelX_, y0_, ToQString(Format("%d", static_cast<int>(scaleHigh_))));
        textAt(labelX_, bottom - 15, ToQString(Format("%d", static_cast<int>(scaleLow_))));
        if (drewBars_) {
            textAt(std::max(0, left), bottom + 5, ToQString(FormatItemValue(layout_.axisLow, formatWidth, formatDecimals)));
            textRightTo(right, bottom + 5, ToQString(FormatItemValue(layout_.axisHigh, formatWidth, formatDecimals)));
        }
        if (badge >= 0) {
            // The badge reverses the colours, black on the bar colour. It is the last text of this
            // page, so the changed ground affects no other label.
            painter.setPen(Qt::black);
            painter.setBackground(colour);
            textRightTo(width(), 0, ToQString(Format("%d", badge)));
        }
    } else {
        if (labelFlag == 1) {
            textAt(labelX_, y0_, ToQString(FormatItemValue(scaleHigh_, labelWidth_, labelDecimals_)));
            textAt(labelX_, bottom - 15, ToQString(FormatItemValue(scaleLow_, labelWidth_, labelDecimals_)));
        }
        textAt(std::max(0, x0_), bottom + labelGap_, QStringLiteral("<-OLD"));
        textRightTo(x0_ + axisX_, bottom + labelGap_, QStringLiteral("NEW->"));
    }
    painter.setBackgroundMode(Qt::TransparentMode);
}

// Searches the rectangles of the last histogram paint. Bars that were never painted have a null
// one and are passed over. The layout outlives a change of page, so callers check the page first.
const HistogramBar* CViewHistgram::BarAt(QPoint at) const
{
    for (const HistogramBar& bar : layout_.bars)
        if (!bar.rect.isNull() && bar.rect.contains(at))
            return &bar;
    return nullptr;
}

std::optional<QString> CViewHistgram::TipTextAt(QPoint at) const
{
    if (page != 0)
        return std::nullopt;
    const HistogramBar* bar = BarAt(at);
    if (!bar)
        return std::nullopt;
    // Padding beyond two limits always shows 0, although values out there are counted in the outer
    // bars; a tip would mislead.
    if (minimumInForce_ && maximumInForce_ && bar->kind == HistogramBar::PADDED &&
        (bar->high <= minimum_ || bar->low >= maximum_))
        return std::nullopt;
    // An outer bar has no bound on its far side, so a blank stands there.
    const std::string low = bar->kind == HistogramBar::BELOW ? std::string(" ")
                                                             : FormatItemValue(bar->low, formatWidth, formatDecimals);
    const std::string high = bar->kind == HistogramBar::BEYOND ? std::string(" ")
                                                               : FormatItemValue(bar->high, formatWidth, formatDecimals);
    return strings_.Text(IDS_TIP_RANGE) + QStringLiteral(" : ") + ToQString(low) + QStringLiteral(" - ") +
           ToQString(high) + QStringLiteral("  ") + strings_.Text(IDS_TIP_COUNT) + QStringLiteral(" : ") +
           QString::number(bar->count);
}

bool CViewHistgram::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<QString> text = TipTextAt(help->pos()))
            QToolTip::showText(help->globalPos(), *text, this);
        else
            QToolTip::hideText();
        // Reported as handled even without a tip, so the base class does not go on to show one of
        // its own.
        return true;
    }
    return QWidget::event(event);
}

// Opens the clicked bar as a new frame; a click beside the bars returns to the full view.
void CViewHistgram::ZoomIn(QPoint at)
{
    const HistogramBar* bar = BarAt(at);
    if (!bar) {
        zoom_.clear();
        return;
    }
    if (!(bar->low < bar->high))
        return;
    ZoomFrame frame{bar->low, bar->high, {}};
    const double step = bar->high - bar->low;
    const double tolerance = Tolerance(step, formatDecimals);
    for (const double value : values_) {
        // Values are taken from the full set again, not from the frame above. Stopping at the
        // bar's count keeps the frame from holding more than the bar showed, and a bar with count
        // 0 opens an empty frame.
        if (static_cast<int>(frame.values.size()) >= bar->count)
            break;
        if (std::isfinite(value) && BarPlace(value, bar->low, step, tolerance) == 0)
            frame.values.push_back(value);
    }
    zoom_.push_back(std::move(frame));
}

// On a bar this goes back one level, beside the bars all the way to the full view.
void CViewHistgram::ZoomOut(QPoint at)
{
    if (BarAt(at) && !zoom_.empty())
        zoom_.pop_back();
    else if (!BarAt(at))
        zoom_.clear();
}

void CViewHistgram::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (page == 0) {
        if (event->button() == Qt::LeftButton)
            ZoomIn(at);
        else if (event->button() == Qt::RightButton)
            ZoomOut(at);
        update();
        return;
    }
    if (page == 1 && event->button() == Qt::LeftButton && !series.empty() && onOpenPictures) {
        int start = 0;
        // The clicked position is known once the points are gathered: never read it in the
        // same call, whose arguments may be taken in any order.
        const std::vector<NgPictureEntry> positions = GatherPointPictures(at, start);
        onOpenPictures(positions, start);
    }
}

// Merges the series by point index: position k holds the k-th point of each series taken. Series
// of three and five points give five positions, the last two with a line from the longer one
// alone. The result is empty when there are no series.
std::vector<NgPictureEntry> CViewHistgram::GatherPointPictures(QPoint at, int& start) const
{
    start = 0;
    std::vector<NgPictureEntry> positions;
    if (series.empty())
        return positions;
    std::vector<bool> hit(series.size(), false);
    bool anyHit = false;
    for (size_t s = 0; s < series.size(); ++s) {
        const std::vector<TrendPoint>& points = series[s].points;
        for (size_t k = 0; k < points.size(); ++k) {
            const TrendPoint& point = points[k];
            if (point.drawn && std::abs(point.x - at.x()) <= kPointHitPixels &&
                std::abs(point.y - at.y()) <= kPointHitPixels) {
                hit[s] = true;
                anyHit = true;
                // Where several points lie within reach, the last one found decides: the later
                // series, and within it the higher index.
                start = static_cast<int>(k);
            }
        }
    }
    std::vector<bool> made;
    for (size_t s = 0; s < series.size(); ++s) {
        // A click on points narrows the result to the series hit. A click that hits none takes
        // every series, hidden ones included, and start stays 0.
        if (anyHit && !hit[s])
            continue;
        const TrendSeries& line = series[s];
        for (size_t k = 0; k < line.points.size(); ++k) {
            const TrendPoint& point = line.points[k];
            if (positions.size() <= k) {
                positions.resize(k + 1);
                made.resize(k + 1, false);
            }
            NgPictureEntry& position = positions[k];
            // Judgement, date and time come from the first series that reaches this position;
            // later ones add their pictures and lines.
            if (!made[k]) {
                made[k] = true;
                position.judgement = point.judgement;
                position.date = point.date;
                position.time = point.time;
            }
            // A picture that is named but not held in memory is entered with size 0.
            if (!point.picturePath.empty())
                position.pictures.emplace(point.picturePath, point.picture ? point.picture->buffer.size() : 0);
            position.lines.push_back(
                {line.label, FormatItemValue(point.value, line.width, line.decimals), point.picturePath});
        }
    }
    return positions;
}
