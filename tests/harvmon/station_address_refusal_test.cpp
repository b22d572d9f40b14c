// setfile.ini's stations whose line was refused: known as refused, so that nothing takes such a
// station for one without a line (which would be driven at the default address). A station's
// last line decides, as it does for the address.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/display_settings.h"
#include "tests/harvmon/harvmon_test_support.h"

namespace {

TEST(StationAddressRefusal, AStationWhoseLastLineIsRefusedIsKnownAsRefusedAndHasNoAddress)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::map<std::string, std::string> entries;
        std::set<int> refusedStations;
    };
    const Case cases[] = {
        {"an address that is not one", {"1,10.0.0.1", "25,127.0.1.x"}, {{"1", "10.0.0.1"}}, {25}},
        {"a refused line after a good one", {"25,10.0.0.25", "25,10.0.0"}, {}, {25}},
        {"a good line after a refused one", {"25,10.0.0", "25,10.0.0.25"}, {{"25", "10.0.0.25"}}, {}},
        {"a station that is not one names no station", {"1x,10.0.0.1", "256,10.0.0.2", ",10.0.0.3"}, {}, {}},
        {"leading zeros name the station", {"007,300.0.0.1"}, {}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StationAddresses read = ParseStationAddresses(c.lines, LibraryBinder());
        EXPECT_EQ(read.entries, c.entries);
        EXPECT_EQ(read.refusedStations, c.refusedStations);
    }
}

} // namespace
