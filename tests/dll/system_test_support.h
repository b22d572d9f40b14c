#pragma once
// What the tests of the system setting's records share beyond the small records' golden
// check (modules_test_support.h).
#include "tests/dll/modules_test_support.h"

namespace system_test {

using namespace modules_test;

// A text without the record's keys keeps every field of a golden record, and under swap 1
// the kept values end in the sensor's order like read ones (the record handed in is in the
// PC's order, as presets are).
inline void ExpectMissingKeysKeep(const Golden& g)
{
    SCOPED_TRACE(g.name);
    const auto conv = g.make();
    EXPECT_EQ(Read(*conv, "", Placed(g, false), 0, g.key, g.selector), Placed(g, false));
    EXPECT_EQ(Read(*conv, "", Placed(g, false), 1, g.key, SensorIndex(g.selector)), Placed(g, true));
}

} // namespace system_test
