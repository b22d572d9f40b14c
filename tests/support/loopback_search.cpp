// Compiled into every test program: before any test runs, the sensor search is held on
// loopback (its broadcast goes to 127.0.0.255), for the programs the tests start as well,
// so that no test ever sends to a real network whatever interfaces the host has.
#include <cstdlib>

#include "link/host_address.h"

namespace {

[[maybe_unused]] const bool kSearchOnLoopback = ::setenv(kSearchAddressVariable, "127.0.0.1", 1) == 0;

} // namespace
