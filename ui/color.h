#pragma once
// Colours as the programs keep them: a COLORREF number 0x00BBGGRR, red in the low byte,
// stored as that number in lists and settings files and turned into a screen colour only
// where it is painted.
#include <cstdint>

#include <QColor>

using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr uint8_t GetRValue(COLORREF colour)
{
    return static_cast<uint8_t>(colour);
}
constexpr uint8_t GetGValue(COLORREF colour)
{
    return static_cast<uint8_t>(colour >> 8);
}
constexpr uint8_t GetBValue(COLORREF colour)
{
    return static_cast<uint8_t>(colour >> 16);
}

// The screen colour of the number; its top byte is not a colour and is passed over.
inline QColor ScreenColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
inline COLORREF ColorRefOf(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return RGB(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()), static_cast<uint8_t>(rgb.blue()));
}
