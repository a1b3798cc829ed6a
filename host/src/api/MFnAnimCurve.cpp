// The curve function set: reads and edits of a curve node's keys and settings.
#include <MFnAnimCurve.h>
#include <MPlugArray.h>
#include <hostsim/anim/AnimCurve.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Units.h>

#include <typeinfo>

using hostsim::AnimCurveNode;

namespace {
std::shared_ptr<AnimCurveNode> curveOf(const MObject& object) {
    return std::dynamic_pointer_cast<AnimCurveNode>(hostsim::hostObject(object));
}

template <typename T> T answer(MStatus* status, bool ok, T value) {
    if (status)
        *status = ok ? MS::kSuccess : MS::kFailure;
    return ok ? value : T{};
}
// The curve and key for a per-key read; null when the read fails.
const hostsim::AnimKey* keyFor(const MObject& obj, unsigned int index, const char* what) {
    // The object holds the node, so a plain pointer will do for the read. Curve nodes are of
    // one class that nothing derives from: comparing the exact class is enough, and cheaper
    // than a cast that searches the hierarchy, for a read made several times per key.
    const hostsim::HostObject* o = hostsim::hostObject(obj).get();
    const auto* c = o && typeid(*o) == typeid(hostsim::AnimCurveNode)
                        ? static_cast<const hostsim::AnimCurveNode*>(o)
                        : nullptr;
    if (!c || index >= c->keys.size())
        return nullptr;
    // The failure name is built only when a test has made some read fail: a capture reads
    // every key several times.
    if (!c->failingReads.empty() && c->fails(std::string(what) + ":" + std::to_string(index)))
        return nullptr;
    return &c->keys[index];
}
hostsim::AnimKey* editKey(const MObject& obj, unsigned int index) {
    auto c = curveOf(obj);
    if (!c || !c->alive() || index >= c->keys.size())
        return nullptr;
    hostsim::noteCurveEdited(c);
    return &c->keys[index];
}
// Sets one field of a key and notes the curve as edited; fails when there is no such key on a
// live curve.
template <typename Field, typename T>
MStatus setKeyField(const MObject& obj, unsigned int index, Field hostsim::AnimKey::*field,
                    T value) {
    auto* k = editKey(obj, index);
    if (!k)
        return MS::kFailure;
    k->*field = value;
    return MS::kSuccess;
}
// Sets one field of a live curve and notes it as edited.
template <typename Field, typename T>
MStatus setCurveField(const MObject& obj, Field AnimCurveNode::*field, T value) {
    auto c = curveOf(obj);
    if (!c || !c->alive())
        return MS::kFailure;
    (*c).*field = value;
    hostsim::noteCurveEdited(c);
    return MS::kSuccess;
}
} // namespace

MFnAnimCurve::MFnAnimCurve(const MObject& curve, MStatus* status) {
    MStatus s = setObject(curve);
    if (status)
        *status = s;
}

MStatus MFnAnimCurve::setObject(const MObject& curve) {
    hostsim::attachObject(*this, curve);
    return curveOf(curve) ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter);
}

MFnAnimCurve::AnimCurveType MFnAnimCurve::animCurveType(MStatus* status) const {
    auto c = curveOf(hostsim::attachedObject(*this));
    return answer(status, c && !c->fails("animCurveType"), c ? c->curveType() : kAnimCurveUnknown);
}
bool MFnAnimCurve::isUnitlessInput(MStatus* status) const {
    auto c = curveOf(hostsim::attachedObject(*this));
    return answer(status, c && !c->fails("isUnitlessInput"), c && c->unitlessInput());
}
bool MFnAnimCurve::isWeighted(MStatus* status) const {
    auto c = curveOf(hostsim::attachedObject(*this));
    return answer(status, c && !c->fails("isWeighted"), c && c->weighted);
}
MFnAnimCurve::InfinityType MFnAnimCurve::preInfinityType(MStatus* status) const {
    auto c = curveOf(hostsim::attachedObject(*this));
    return answer(status, c && !c->fails("preInfinityType"),
                  c ? InfinityType(c->preInfinity) : kConstant);
}
MFnAnimCurve::InfinityType MFnAnimCurve::postInfinityType(MStatus* status) const {
    auto c = curveOf(hostsim::attachedObject(*this));
    return answer(status, c && !c->fails("postInfinityType"),
                  c ? InfinityType(c->postInfinity) : kConstant);
}
unsigned int MFnAnimCurve::numKeys(MStatus* status) const {
    auto c = curveOf(hostsim::attachedObject(*this));
    return answer(status, c && !c->fails("numKeys"),
                  c ? static_cast<unsigned int>(c->keys.size()) : 0u);
}
MTime MFnAnimCurve::time(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "time");
    MTime::Unit unit = MTime::uiUnit();
    return answer(status, k != nullptr,
                  k ? MTime(k->ticks / hostsim::ticksPerUnit(unit), unit) : MTime());
}
double MFnAnimCurve::unitlessInput(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "unitlessInput");
    return answer(status, k != nullptr, k ? k->ticks : 0.0);
}
double MFnAnimCurve::value(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "value");
    return answer(status, k != nullptr, k ? k->value : 0.0);
}
MFnAnimCurve::TangentType MFnAnimCurve::inTangentType(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "inTangentType");
    return answer(status, k != nullptr, k ? TangentType(k->inType) : kTangentGlobal);
}
MFnAnimCurve::TangentType MFnAnimCurve::outTangentType(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "outTangentType");
    return answer(status, k != nullptr, k ? TangentType(k->outType) : kTangentGlobal);
}
bool MFnAnimCurve::tangentsLocked(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "tangentsLocked");
    return answer(status, k != nullptr, k && k->tangentsLocked);
}
bool MFnAnimCurve::weightsLocked(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "weightsLocked");
    return answer(status, k != nullptr, k && k->weightsLocked);
}
bool MFnAnimCurve::isBreakdown(unsigned int index, MStatus* status) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "isBreakdown");
    return answer(status, k != nullptr, k && k->breakdown);
}
MStatus MFnAnimCurve::getTangent(unsigned int index, MAngle& angle, double& weight,
                                 bool inTangent) const {
    const auto* k = keyFor(hostsim::attachedObject(*this), index, "getTangent");
    if (!k)
        return MS::kFailure;
    angle = MAngle(inTangent ? k->inAngle : k->outAngle, MAngle::kRadians);
    weight = inTangent ? k->inWeight : k->outWeight;
    return MS::kSuccess;
}
bool MFnAnimCurve::find(const MTime& time, unsigned int& index, MStatus* status) const {
    auto c = curveOf(hostsim::attachedObject(*this));
    if (status)
        *status = c ? MS::kSuccess : MS::kFailure;
    if (!c)
        return false;
    double ticks = time.as(MTime::kSeconds) * hostsim::ticksPerUnit(MTime::kSeconds);
    for (unsigned int i = 0; i < c->keys.size(); ++i)
        if (c->keys[i].ticks == ticks) {
            index = i;
            return true;
        }
    return false;
}

unsigned int MFnAnimCurve::addKey(const MTime& time, double value, TangentType inType,
                                  TangentType outType, MAnimCurveChange*, MStatus* status) {
    auto c = curveOf(hostsim::attachedObject(*this));
    if (!c || !c->alive()) {
        if (status)
            *status = MS::kFailure;
        return 0;
    }
    double ticks =
        c->unitlessInput() ? time.value() : time.value() * hostsim::ticksPerUnit(time.unit());
    unsigned int i = c->keyAt(ticks);
    auto& k = c->keys[i];
    k.value = value;
    k.inType = inType == kTangentGlobal ? kTangentClamped : inType;
    k.outType = outType == kTangentGlobal ? kTangentClamped : outType;
    hostsim::noteCurveEdited(c);
    if (status)
        *status = MS::kSuccess;
    return i;
}
MStatus MFnAnimCurve::setValue(unsigned int index, double value, MAnimCurveChange*) {
    return setKeyField(hostsim::attachedObject(*this), index, &hostsim::AnimKey::value, value);
}
MStatus MFnAnimCurve::setInTangentType(unsigned int index, TangentType type, MAnimCurveChange*) {
    return setKeyField(hostsim::attachedObject(*this), index, &hostsim::AnimKey::inType, type);
}
MStatus MFnAnimCurve::setOutTangentType(unsigned int index, TangentType type, MAnimCurveChange*) {
    return setKeyField(hostsim::attachedObject(*this), index, &hostsim::AnimKey::outType, type);
}
MStatus MFnAnimCurve::setTangentsLocked(unsigned int index, bool locked, MAnimCurveChange*) {
    return setKeyField(hostsim::attachedObject(*this), index, &hostsim::AnimKey::tangentsLocked,
                       locked);
}
MStatus MFnAnimCurve::setWeightsLocked(unsigned int index, bool locked, MAnimCurveChange*) {
    return setKeyField(hostsim::attachedObject(*this), index, &hostsim::AnimKey::weightsLocked,
                       locked);
}
MStatus MFnAnimCurve::setIsBreakdown(unsigned int index, bool breakdown, MAnimCurveChange*) {
    return setKeyField(hostsim::attachedObject(*this), index, &hostsim::AnimKey::breakdown,
                       breakdown);
}
MStatus MFnAnimCurve::setIsWeighted(bool weighted, MAnimCurveChange*) {
    return setCurveField(hostsim::attachedObject(*this), &AnimCurveNode::weighted, weighted);
}
MStatus MFnAnimCurve::setPreInfinityType(InfinityType type, MAnimCurveChange*) {
    return setCurveField(hostsim::attachedObject(*this), &AnimCurveNode::preInfinity, type);
}
MStatus MFnAnimCurve::setPostInfinityType(InfinityType type, MAnimCurveChange*) {
    return setCurveField(hostsim::attachedObject(*this), &AnimCurveNode::postInfinity, type);
}
