// Animation curve nodes, their keys in saved scenes, and the curve edits waiting to be reported.
#include <hostsim/anim/AnimCurve.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace hostsim {

namespace {

// The curves edited since the last delivery, in the order of their first edit, and the same
// curves as a set: one command can edit tens of thousands of curves.
struct PendingEdits {
    std::vector<NodePtr> curves;
    std::unordered_set<const Node*> noted;
};
PendingEdits& pendingEdits() {
    static PendingEdits pending;
    return pending;
}

std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace

MFnAnimCurve::AnimCurveType AnimCurveNode::curveType() const {
    switch (type()) {
    case MFn::kAnimCurveTimeToAngular:
        return MFnAnimCurve::kAnimCurveTA;
    case MFn::kAnimCurveTimeToDistance:
        return MFnAnimCurve::kAnimCurveTL;
    case MFn::kAnimCurveTimeToTime:
        return MFnAnimCurve::kAnimCurveTT;
    case MFn::kAnimCurveTimeToUnitless:
        return MFnAnimCurve::kAnimCurveTU;
    case MFn::kAnimCurveUnitlessToAngular:
        return MFnAnimCurve::kAnimCurveUA;
    case MFn::kAnimCurveUnitlessToDistance:
        return MFnAnimCurve::kAnimCurveUL;
    case MFn::kAnimCurveUnitlessToTime:
        return MFnAnimCurve::kAnimCurveUT;
    case MFn::kAnimCurveUnitlessToUnitless:
        return MFnAnimCurve::kAnimCurveUU;
    default:
        return MFnAnimCurve::kAnimCurveUnknown;
    }
}

bool AnimCurveNode::unitlessInput() const {
    auto t = curveType();
    return t >= MFnAnimCurve::kAnimCurveUA && t <= MFnAnimCurve::kAnimCurveUU;
}

unsigned int AnimCurveNode::keyAt(double ticks, bool* added) {
    auto it = std::lower_bound(keys.begin(), keys.end(), ticks,
                               [](const AnimKey& k, double t) { return k.ticks < t; });
    bool isNew = it == keys.end() || it->ticks != ticks;
    if (isNew) {
        AnimKey k;
        k.ticks = ticks;
        it = keys.insert(it, k);
    }
    if (added)
        *added = isNew;
    return static_cast<unsigned int>(it - keys.begin());
}

void AnimCurveNode::writeExtra(std::string& script) const {
    std::string target = quoteText(name());
    script += "animCurveData -weighted " + std::to_string(weighted ? 1 : 0) + " -preInfinity " +
              std::to_string(preInfinity) + " -postInfinity " + std::to_string(postInfinity) + " " +
              target + ";\n";
    for (const auto& k : keys) {
        script += "animCurveData -key";
        for (double v : {k.ticks, k.value, double(k.inType), double(k.outType), k.inAngle,
                         k.inWeight, k.outAngle, k.outWeight, double(k.tangentsLocked),
                         double(k.weightsLocked), double(k.breakdown)})
            script += " \"" + number(v) + "\"";
        script += " " + target + ";\n";
    }
}

const char* animCurveTypeName(MFnAnimCurve::AnimCurveType type) {
    static const char* names[] = {"animCurveTA", "animCurveTL", "animCurveTT", "animCurveTU",
                                  "animCurveUA", "animCurveUL", "animCurveUT", "animCurveUU"};
    return type >= 0 && type < MFnAnimCurve::kAnimCurveUnknown ? names[type] : "";
}

void noteCurveEdited(const NodePtr& curve) {
    auto& pending = pendingEdits();
    if (curve && pending.noted.insert(curve.get()).second)
        pending.curves.push_back(curve);
}

std::vector<NodePtr> takeCurveEdits() {
    auto& pending = pendingEdits();
    std::vector<NodePtr> curves = std::move(pending.curves);
    pending.curves.clear();
    pending.noted.clear();
    return curves;
}

std::shared_ptr<AnimCurveNode> curveDriving(const PlugRef& plug) {
    for (const auto& src : Scene::instance().sourcesOf(plug))
        if (auto c = std::dynamic_pointer_cast<AnimCurveNode>(src.node))
            return c;
    return nullptr;
}

} // namespace hostsim
