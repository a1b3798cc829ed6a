// The thread pool's counters, kept by the host so that a reset of the host clears them.
#include <hostsim/core/ThreadPool.h>

#include <atomic>

namespace hostsim {
namespace {
std::atomic<int> gInits{0};
std::atomic<int> gReleases{0};
std::atomic<bool> gInitFails{false};
} // namespace

int ThreadPoolState::initCount() {
    return gInits.load();
}
int ThreadPoolState::releaseCalls() {
    return gReleases.load();
}
void ThreadPoolState::setInitFails(bool fails) {
    gInitFails = fails;
}
void ThreadPoolState::reset() {
    gInits = 0;
    gReleases = 0;
    gInitFails = false;
}

bool ThreadPoolState::take() {
    if (gInitFails)
        return false;
    ++gInits;
    return true;
}

void ThreadPoolState::giveBack() {
    ++gReleases;
    int n = gInits.load();
    while (n > 0 && !gInits.compare_exchange_weak(n, n - 1)) {
    }
}

} // namespace hostsim
