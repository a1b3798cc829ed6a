#include "constraintCallbackRemoval.h"

#include "motionArkGlobals.h"

#include <MCallbackIdArray.h>
#include <MMessage.h>

namespace {
MStatus removeNodeCallbacksFrom(unsigned int first) {
    for (unsigned int i = first; i < constraintNodeCallbackIds.length(); ++i) {
        MCallbackId id = constraintNodeCallbackIds[i];
        if (id == 0)
            continue;
        MStatus status = MMessage::removeCallback(id);
        if (!status)
            return status;
        constraintNodeCallbackIds[i] = 0;
    }
    return MS::kSuccess;
}
} // namespace

MStatus removeConstraintRescueCallback(unsigned int mode) {
    if (mode == 0) {
        MStatus status = removeNodeCallbacksFrom(0);
        if (!status)
            return status;
        return constraintNodeCallbackIds.clear();
    }
    if (mode == 1) {
        MStatus status = removeNodeCallbacksFrom(2);
        if (!status)
            return status;
        MCallbackIdArray kept;
        for (unsigned int i = 0; i < 2 && i < constraintNodeCallbackIds.length(); ++i)
            kept.append(constraintNodeCallbackIds[i]);
        status = constraintNodeCallbackIds.clear();
        for (unsigned int i = 0; i < kept.length(); ++i)
            status = constraintNodeCallbackIds.append(kept[i]);
        return status;
    }
    for (unsigned int i = 0; i < constraintSceneCallbackIds.length(); ++i) {
        MCallbackId id = constraintSceneCallbackIds[i];
        if (id == 0)
            continue;
        MStatus status = MMessage::removeCallback(id);
        if (!status)
            return status;
        constraintSceneCallbackIds[i] = 0;
    }
    return MS::kSuccess;
}
