#pragma once
// One graph pane of gleanor's main dialog: the histogram of one measurement item, or the
// trend graph of the chosen items. The display refresh fills its data and repaints it; the
// pane paints into a back buffer, zooms into histogram bars on double clicks, shows a tool
// tip over each bar and hands the pictures of the trend points near a double click to the
// NG picture dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>
#include <QWidget>

#include "harvmon/app/ng_picture_dlg.h"
#include "ui/color.h"

class CStringTable;
struct ImageRecord;
struct KeptRecord;

// A histogram bar [low, high) with its count and the rectangle it was drawn in (left, top,
// right, bottom, hit tests take the edges as inside).
struct HistogramBar {
    double low = 0;
    double high = 0;
    int count = 0;
    QRect rect;
    enum Kind : uint8_t {
        COUNTED,   // a bar the values were counted into
        PADDED,    // an empty bar added so that the axis holds twelve places
        BELOW,     // zero width, the values below the first bar
        BEYOND,    // zero width, the values beyond the last bar
    };
    Kind kind = COUNTED;
};

// What a histogram is built from: the data range, the values and the display range in force.
struct HistogramInput {
    double dataLow = 0;
    double dataHigh = 0;
    std::span<const double> values;
    bool useMinimum = false;
    double minimum = 0;
    bool useMaximum = false;
    double maximum = 0;
    int decimals = -1; // of the item's number format; negative: whole numbers
    int width = -1;
};

struct HistogramLayout {
    std::vector<HistogramBar> bars; // with the zero-width underflow and overflow bars in place
    double axisLow = 0;
    double axisHigh = 0;
    double step = 0;
    int underflow = 0;
    int overflow = 0;
    int countMaximum = 0;
};

// The bars of a histogram. A range that is empty or reversed (a display minimum at or above
// the maximum), or too wide or too fine to be stepped, gives no bars. NaN values are left
// out; infinities are counted below or above the bars.
HistogramLayout BuildHistogram(const HistogramInput& input);
// The step of the axis: a tenth of the range as the item's format prints it, raised by the
// format's resolution when the printed value is below the exact one.
double AxisStep(double start, double end, int width, int decimals);
// A number in the item's format: "%<width>.<decimals>f", or "%4.1f" when either number is
// negative.
std::string FormatItemField(double value, int width, int decimals);
// The same, left-trimmed.
std::string FormatItemValue(double value, int width, int decimals);

// One point of a trend series, newest first in its series.
struct TrendPoint {
    double value = 0;
    std::string picturePath;
    // The record the value came from, which holds the picture's bytes while the point lives.
    std::shared_ptr<const KeptRecord> record;
    const ImageRecord* picture = nullptr;
    std::string judgement;
    std::string date;
    std::string time;
    // Where it was drawn; drawn is false for a point that was not (NaN, or left of the axis).
    int x = 0;
    int y = 0;
    bool drawn = false;
};

struct TrendSeries {
    std::vector<TrendPoint> points;
    COLORREF colour = 0;
    int width = -1;
    int decimals = -1;
    std::string key;   // "%03d_%s_%s"
    std::string label; // the item as the picture dialog lists it
    bool useMinimum = false;
    double minimum = 0;
    bool useMaximum = false;
    double maximum = 0;
    int show = 1; // points and labels are drawn
};

class CViewHistgram : public QWidget {
public:
    static constexpr int kTrendPoints = 51; // from X0 (oldest) to X0 + X (newest)
    static constexpr int kPointHitPixels = 5;
    static constexpr int kCircleRadius = 5;

    CViewHistgram(const CStringTable& strings, QWidget* parent = nullptr);

    // What the pane draws: 0 histogram, 1 trend graph, anything else nothing.
    int page = 0;

    // The histogram's item: its number format, colour, number in the corner (-1: none) and
    // values. SetValues also takes the data range from the finite values.
    int formatWidth = -1;
    int formatDecimals = -1;
    COLORREF colour = RGB(0, 255, 0);
    int badge = -1;
    void SetValues(std::vector<double> values);
    const std::vector<double>& Values() const { return values_; }
    double DataLow() const { return dataLow_; }
    double DataHigh() const { return dataHigh_; }

    // The trend graph: its series and the key of the one that labels the y axis.
    std::vector<TrendSeries> series;
    std::string key;
    int labelFlag = 1;

    // Layout from the client size; empties values, bars, series and zoom; the display range
    // cleared and the range ticks at both ends of the axis.
    void ResetLayout();
    // Empties the data the refresh fills, keeping the layout.
    void ClearData();
    void ResetRange();
    // A bound that is not a finite number is not used.
    void SetDisplayRange(bool useMinimum, double minimum, bool useMaximum, double maximum);

    // The pane as it paints itself: a black back buffer with the graph, axes and labels.
    QImage Render();

    // Histogram zoom (left double click in, right double click out), by the point clicked.
    void ZoomIn(QPoint at);
    void ZoomOut(QPoint at);
    int ZoomDepth() const { return static_cast<int>(zoom_.size()); }
    // The bars as last drawn, and the tool tip over a point (none over no bar).
    const std::vector<HistogramBar>& Bars() const { return layout_.bars; }
    const HistogramLayout& Histogram() const { return layout_; }
    std::optional<QString> TipTextAt(QPoint at) const;

    // The NG picture dialog's positions, one per trend position: of the series with a point
    // within kPointHitPixels of the click (all series when none is), with the position
    // clicked (0 when none was hit); empty when there is no series.
    std::vector<NgPictureEntry> GatherPointPictures(QPoint at, int& start) const;
    // Runs the NG picture dialog over the gathered positions from the start position.
    std::function<void(const std::vector<NgPictureEntry>&, int start)> onOpenPictures;

    // The layout numbers.
    int AxisLeft() const { return x0_; }
    int AxisTop() const { return y0_; }
    int AxisWidth() const { return axisX_; }
    int AxisHeight() const { return axisY_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct ZoomFrame {
        double low = 0;
        double high = 0;
        std::vector<double> values;
    };

    void DrawHistogram(QPainter& painter);
    void DrawTrend(QPainter& painter);
    void DrawAxesAndLabels(QPainter& painter);
    const HistogramBar* BarAt(QPoint at) const;

    const CStringTable& strings_;
    int plotW_ = 0;
    int plotH_ = 0;
    int axisX_ = 0;
    int axisY_ = 0;
    int x0_ = 0;
    int y0_ = 0;
    int labelX_ = 0;
    int labelGap_ = 0;
    double dataLow_ = 0;
    double dataHigh_ = 0;
    // The y scale drawn: counts in the histogram, the labelled series' range in the trend.
    double scaleHigh_ = 0;
    double scaleLow_ = 0;
    // The number format of the trend's y labels, the labelled series'.
    int labelWidth_ = -1;
    int labelDecimals_ = -1;
    std::vector<double> values_;
    HistogramLayout layout_;
    std::vector<ZoomFrame> zoom_;
    bool useMinimum_ = false;
    double minimum_ = 0;
    bool useMaximum_ = false;
    double maximum_ = 0;
    // The flags in force in the drawing last made (off while zoomed).
    bool minimumInForce_ = false;
    bool maximumInForce_ = false;
    int leftTick_ = 0;
    int rightTick_ = 0;
    bool drewBars_ = false;
    bool drewSeries_ = false;
};
