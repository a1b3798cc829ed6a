// Animation curve nodes of the simulated host and the user's units. Curve nodes keep their keys
// beside the attribute values and write them back into saved scenes.
#pragma once
#include <MFnAnimCurve.h>
#include <hostsim/dg/Scene.h>

#include <set>
#include <string>
#include <vector>

namespace hostsim {

struct AnimKey {
    double ticks = 0; // time in ticks (or the unitless input)
    double value = 0; // radians or centimetres for angular and linear curves
    int inType = MFnAnimCurve::kTangentClamped;
    int outType = MFnAnimCurve::kTangentClamped;
    double inAngle = 0, inWeight = 1, outAngle = 0, outWeight = 1; // radians
    bool tangentsLocked = true, weightsLocked = true, breakdown = false;
};

class OPENMAYA_EXPORT AnimCurveNode final : public Node {
  public:
    MFnAnimCurve::AnimCurveType curveType() const;
    bool unitlessInput() const;

    std::vector<AnimKey> keys; // ordered by time
    bool weighted = false;
    int preInfinity = MFnAnimCurve::kConstant;
    int postInfinity = MFnAnimCurve::kConstant;

    // Reads that fail on purpose, to show how readers cope with a curve the host cannot read:
    // "isWeighted", "preInfinityType", "postInfinityType", "animCurveType", "numKeys", and per
    // key "time:<i>", "value:<i>", "inTangentType:<i>", ... , "getTangent:<i>".
    std::set<std::string> failingReads;
    bool fails(const std::string& what) const { return failingReads.count(what) != 0; }

    // The index of the key at the time, adding one when there is none.
    unsigned int keyAt(double ticks, bool* added = nullptr);
    void writeExtra(std::string& script) const override;
};

// Node type names of the curve types ("animCurveTL", ...).
OPENMAYA_EXPORT const char* animCurveTypeName(MFnAnimCurve::AnimCurveType type);

// Curve edits waiting to be reported: noted once per curve, taken in the order of their first
// edit, and delivered to the curve-edited callbacks (MAnimMessage).
OPENMAYA_EXPORT void noteCurveEdited(const NodePtr& curve);
OPENMAYA_EXPORT std::vector<NodePtr> takeCurveEdits();
OPENMAYA_EXPORT void deliverCurveEdits();

// The curve node that drives a plug, or null.
OPENMAYA_EXPORT std::shared_ptr<AnimCurveNode> curveDriving(const PlugRef& plug);

} // namespace hostsim
