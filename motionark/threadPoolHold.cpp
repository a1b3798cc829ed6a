/*
 * Counts each successful MThreadPool::init and calls release at most that many times, including
 * from the destructor.
 */
#include "threadPoolHold.h"

#include <MThreadPool.h>

threadPoolHold::~threadPoolHold() {
    giveBack(takes_);
}

MStatus threadPoolHold::take() {
    MStatus status = MThreadPool::init();
    if (status)
        ++takes_;
    return status;
}

void threadPoolHold::giveBack(unsigned int most) {
    for (; most > 0 && takes_ > 0; --most, --takes_)
        MThreadPool::release();
}
