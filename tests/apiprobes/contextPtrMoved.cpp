// MPxContext::doPtrMoved, from 2016 Extension 2 on.
#include <MPxContext.h>
struct Probe : MPxContext {
    MStatus doPtrMoved(MEvent& event) override { return MPxContext::doPtrMoved(event); }
};
