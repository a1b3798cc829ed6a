/*
 * Each registered host callback is entry i of two parallel lists, its id in ids_ and its kind in
 * kinds_, so both must keep the same length. add appends to both; each removal asks the host
 * through MMessage::removeCallback, then drops that index from both lists, and removeAll empties
 * both at the end.
 */
#include "sessionCallbacks.h"

#include <MMessage.h>

MStatus sessionCallbacks::add(callbackKind kind, MCallbackId id) {
    if (id == 0)
        return MS::kSuccess;
    MStatus status = ids_.append(id);
    // The kind is appended only once the id was, so a failed append leaves the two lists the same
    // length.
    if (status)
        kinds_.push_back(kind);
    return status;
}

bool sessionCallbacks::has(callbackKind kind) const {
    for (callbackKind k : kinds_)
        if (k == kind)
            return true;
    return false;
}

void sessionCallbacks::drop(unsigned int i) {
    ids_.remove(i);
    kinds_.erase(kinds_.begin() + i);
}

MStatus sessionCallbacks::removeKinds(std::initializer_list<callbackKind> kinds) {
    for (callbackKind kind : kinds) {
        // i is not advanced after a drop, because the next entry has moved into place i.
        for (unsigned int i = 0; i < ids_.length();) {
            if (kinds_[i] != kind) {
                ++i;
                continue;
            }
            MStatus status = MMessage::removeCallback(ids_[i]);
            // Returning here keeps the failed id and every later one of these kinds for a later
            // call.
            if (!status)
                return status;
            drop(i);
        }
    }
    return MS::kSuccess;
}

MStatus sessionCallbacks::removeBackupCallbacks() {
    using K = callbackKind;
    return removeKinds({K::curveEdited, K::afterOpen, K::afterNew, K::afterSave, K::beforeNew,
                        K::beforeOpen, K::exiting});
}

MStatus sessionCallbacks::removeConstraintCallbacks() {
    return removeKinds({callbackKind::constraintAdded, callbackKind::pairBlendAdded,
                        callbackKind::constraintNode});
}

MStatus sessionCallbacks::removeConstraintNodeCallbacks() {
    return removeKinds({callbackKind::constraintNode});
}

MStatus sessionCallbacks::removeConstraintSceneCallbacks() {
    return removeKinds({callbackKind::constraintBeforeOpen, callbackKind::constraintBeforeNew});
}

MStatus sessionCallbacks::removeIdleCallback(callbackKind idle) {
    // Success when no handler of that kind is kept; otherwise the status of the last removal
    // tried.
    MStatus status;
    for (unsigned int i = 0; i < ids_.length();) {
        if (kinds_[i] != idle) {
            ++i;
            continue;
        }
        status = MMessage::removeCallback(ids_[i]);
        drop(i);
    }
    return status;
}

void sessionCallbacks::removeOwn(const MCallbackIdArray& ids) {
    for (unsigned int n = 0; n < ids.length(); ++n) {
        for (unsigned int i = 0; i < ids_.length();) {
            // An entry is dropped only when its id is in the set and the host removed it;
            // otherwise i moves on.
            if (ids_[i] == ids[n] && MMessage::removeCallback(ids[n])) {
                drop(i);
                continue;
            }
            ++i;
        }
    }
}

sessionCallbacks::failures sessionCallbacks::removeAll() {
    failures failed;
    // Steps through the enum by its underlying value, from its first kind to its last, so every
    // kind is reached while those two stay at the ends.
    for (auto kind = callbackKind::curveIdle; kind <= callbackKind::constraintBeforeNew;
         kind = static_cast<callbackKind>(static_cast<int>(kind) + 1)) {
        for (unsigned int i = 0; i < ids_.length(); ++i) {
            if (kinds_[i] != kind)
                continue;
            MStatus status = MMessage::removeCallback(ids_[i]);
            if (!status)
                failed.emplace_back(kind, status);
        }
    }
    ids_.clear();
    kinds_.clear();
    return failed;
}
