// Station numbers and addresses read strictly: what setfile.ini or the connection settings
// hold reaches a sensor only when every field is a whole number of a byte's range.
#include <gtest/gtest.h>

#include "harvmon/station_address.h"

namespace {

// A field is one to three decimal digits with a value up to 255. Leading zeros do not make it
// octal: "010" is 10, not 8. "0004" is refused for its length although its value would fit, and
// signs, spaces and trailing characters refuse the whole text.
TEST(StationAddress, OnlyFourByteFieldsAreAnAddress)
{
    struct Case {
        const char* text;
        std::optional<StationAddress> expected;
    };
    const Case cases[] = {
        {"192.168.1.20", StationAddress{192, 168, 1, 20}},
        {"127.0.1.21", StationAddress{127, 0, 1, 21}},
        {"0.0.0.0", StationAddress{0, 0, 0, 0}},
        {"255.255.255.255", StationAddress{255, 255, 255, 255}},
        {"010.001.000.009", StationAddress{10, 1, 0, 9}},
        {"300.1.2.3", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.4x", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {"1.2.3.+4", std::nullopt},
        {"1.2.3.0004", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStationAddress(c.text), c.expected) << c.text;
}

// The same rule as for one field of an address: "021" gives 21, "256" is out of range and "0001"
// has one digit too many.
TEST(StationAddress, OnlyOneToThreeDigitsUpTo255AreAStation)
{
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"0", 0}, {"1", 1}, {"021", 21}, {"255", 255}, {"256", std::nullopt}, {"1x", std::nullopt},
        {"-1", std::nullopt}, {"", std::nullopt}, {" 1", std::nullopt}, {"0001", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStationNumber(c.text), c.expected) << c.text;
}

TEST(StationAddress, ZeroStandsForTheDefaultAddress)
{
    EXPECT_EQ(UnpackStationAddress(0), kDefaultStationAddress);
    // The first field sits in the highest byte: 0x7F, 0x00, 0x01, 0x15 are 127, 0, 1, 21.
    EXPECT_EQ(UnpackStationAddress(0x7F000115UL), (StationAddress{127, 0, 1, 21}));
    EXPECT_EQ(OrDefaultAddress({0, 0, 0, 0}), kDefaultStationAddress);
    // One field other than 0 is enough to keep an address as it is; just the all-zero address is
    // replaced.
    EXPECT_EQ(OrDefaultAddress({10, 0, 0, 0}), (StationAddress{10, 0, 0, 0}));
}

} // namespace
