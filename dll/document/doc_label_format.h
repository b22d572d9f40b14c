#pragma once
// Labels whose text is itself a format ("Camera%d", "Insert Module M%03d(%s)"), filled by
// one formatter that never hands a label text to printf: each conversion of the text takes
// the next argument when that argument is of its kind, anything else stays as written.
//
//   const std::string heading = FormatDocLabel(kLabelCameraFormat, {camera + 1});
//   const std::string module = FormatDocLabel(kLabelInsertModule, {slot, name});
//
// kDocFormatLabels lists every label used this way with the conversions it holds; a test
// checks both columns of the label table against it.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kLabelModelFormat = 492;    // "Model%d"
inline constexpr int kLabelLabelFormat = 493;    // "Label%d"
inline constexpr int kLabelCameraFormat = 494;   // "Camera%d"
inline constexpr int kLabelPitchFormat = 495;    // "Pitch%d"
inline constexpr int kLabelCellFormat = 496;     // "Cell%d"
inline constexpr int kLabelPointFormat = 497;    // "Point%d"
inline constexpr int kLabelInputFormat = 498;    // "X%d"
inline constexpr int kLabelInsertModule = 601;   // "Insert Module M%03d(%s)"
inline constexpr int kLabelScaleFormat = 1731;   // "scale%d%s"
inline constexpr int kLabelUnscaleFormat = 1732; // "unscale%d%s"

// A label used as a format and its conversions in order: 'd' an integer, 's' a text.
struct DocFormatLabel {
    int id;
    const char* conversions;
};
inline constexpr DocFormatLabel kDocFormatLabels[] = {
    {kLabelModelFormat, "d"},   {kLabelLabelFormat, "d"},   {kLabelCameraFormat, "d"},
    {kLabelPitchFormat, "d"},   {kLabelCellFormat, "d"},    {kLabelPointFormat, "d"},
    {kLabelInputFormat, "d"},   {kLabelInsertModule, "ds"},
    {kLabelScaleFormat, "ds"},  {kLabelUnscaleFormat, "ds"},
};

// One argument of the formatter: an integer for "%d" (flags and width as printf has them),
// or a text for "%s".
class DocFormatArg {
public:
    DocFormatArg(int64_t number) : isText_(false), number_(number) {}
    DocFormatArg(int number) : isText_(false), number_(number) {}
    DocFormatArg(std::string_view text) : isText_(true), text_(text) {}
    DocFormatArg(const char* text) : isText_(true), text_(text ? text : "") {}
    DocFormatArg(const std::string& text) : isText_(true), text_(text) {}

    bool IsText() const { return isText_; }
    int64_t Number() const { return number_; }
    std::string_view Text() const { return text_; }

private:
    bool isText_;
    int64_t number_ = 0;
    std::string_view text_;
};

// The format with its conversions filled in order: "%[flags][width]d" by an integer,
// "%[flags][width]s" by a text, "%%" gives "%". A conversion with no argument left, or with
// an argument of the other kind, and every other '%' are copied as written; arguments left
// over are ignored.
std::string FormatDocText(std::string_view format, std::initializer_list<DocFormatArg> args);
std::string FormatDocText(std::string_view format, std::span<const DocFormatArg> args);

// FormatDocText over the label's text (GetLabelText).
std::string FormatDocLabel(int id, std::initializer_list<DocFormatArg> args);

// The conversions a format holds, as FormatDocText sees them: one 'd' or 's' each, in order.
std::string DocFormatConversions(std::string_view format);
