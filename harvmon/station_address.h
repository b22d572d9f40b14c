#pragma once
// A station's number and dotted IPv4 address as setfile.ini and the connection settings give
// them, read strictly: a field that is not a whole number of the byte's range refuses the
// whole text, so "300.1.2.3" or station "1x" never reaches another sensor.
#include <array>
#include <optional>
#include <string_view>

using StationAddress = std::array<int, 4>; // most significant byte first

// The address that stands for "none given" (all four bytes 0).
inline constexpr StationAddress kDefaultStationAddress{192, 168, 1, 20};

// Four decimal fields 0 to 255 separated by '.', nothing else (no sign, no blank, at most
// three digits each); nullopt otherwise. 0.0.0.0 is returned as it is.
std::optional<StationAddress> ParseStationAddress(std::string_view text);

// A station number: one to three decimal digits, 0 to 255; nullopt otherwise.
std::optional<int> ParseStationNumber(std::string_view text);

// 0.0.0.0 stands for the default address.
inline StationAddress OrDefaultAddress(const StationAddress& address)
{
    return address == StationAddress{} ? kDefaultStationAddress : address;
}

// The four bytes of a packed address (a << 24 | b << 16 | c << 8 | d), 0 giving the default.
StationAddress UnpackStationAddress(unsigned long packed);
