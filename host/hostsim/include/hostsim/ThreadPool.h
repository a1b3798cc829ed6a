// State of the simulated host's thread pool, for tests: how often it is taken, and a switch
// that makes the next inits fail.
#pragma once
#include <MTypes.h>

namespace hostsim {

struct OPENMAYA_EXPORT ThreadPoolState {
    static int initCount();    // inits not yet released
    static int releaseCalls(); // release calls since the last reset
    static void setInitFails(bool fails);
    static void reset(); // not taken, counters zero, init works
};

} // namespace hostsim
