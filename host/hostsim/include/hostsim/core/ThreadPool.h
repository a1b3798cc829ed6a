// State of the simulated host's thread pool: how often it is taken, and a switch that makes the
// next inits fail. MThreadPool counts its inits and releases here; tests read and reset it.
#pragma once
#include <MTypes.h>

namespace hostsim {

struct OPENMAYA_EXPORT ThreadPoolState {
    static int initCount();    // inits not yet released
    static int releaseCalls(); // release calls since the last reset
    static void setInitFails(bool fails);
    static void reset(); // not taken, counters zero, init works

    // One init: counted unless inits fail; says whether it worked.
    static bool take();
    // One release: counted; gives back one init when there is one.
    static void giveBack();
};

} // namespace hostsim
