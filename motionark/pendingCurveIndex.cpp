#include "pendingCurveIndex.h"

#if MAYA_API_VERSION >= 200900
#include <MObjectHandle.h>
#else
#include <MFnDependencyNode.h>
#include <MString.h>

#include <string_view>
#endif

bool pendingCurveIndex::keyOf(const MObject& curve, std::size_t& key) {
#if MAYA_API_VERSION >= 200900
    // A curve's code stays the same while it lives; one that is gone has the code 0.
    key = MObjectHandle(curve).hashCode();
    return key != 0;
#else
    MFnDependencyNode node;
    if (curve.isNull() || !node.setObject(curve))
        return false;
    MStatus status;
    MString name = node.name(&status);
    if (!status)
        return false;
    key = std::hash<std::string_view>()(std::string_view(name.asChar(), name.length()));
    return true;
#endif
}

bool pendingCurveIndex::inWholeList(const MObjectArray& pending, const MObject& curve,
                                    unsigned int end) {
    for (unsigned int k = 0; k < end; ++k)
        if (pending[k] == curve)
            return true;
    return false;
}

bool pendingCurveIndex::contains(const MObjectArray& pending, const MObject& curve) {
    if (indexed_ > pending.length())
        clear();
    std::size_t key = 0;
    for (; indexed_ < pending.length(); ++indexed_)
        if (keyOf(pending[indexed_], key))
            positions_.emplace(key, indexed_);
    if (!keyOf(curve, key))
        return inWholeList(pending, curve, pending.length());
    auto [first, last] = positions_.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (pending[it->second] == curve)
            return true;
    return false;
}

void pendingCurveIndex::clear() {
    positions_.clear();
    indexed_ = 0;
}

void pendingCurveIndex::dropDuplicates(MObjectArray& pending) {
#if MAYA_API_VERSION < 200900
    clear();
    MObjectArray kept;
    for (unsigned int k = 0; k < pending.length(); ++k)
        if (!contains(kept, pending[k]))
            kept.append(pending[k]);
    if (kept.length() != pending.length())
        pending = kept;
    clear();
#else
    (void)pending; // the hash code stays with the curve through a rename: nothing to drop
#endif
}
