// The base of the objects an MObject refers to, and the names of their type symbols.
#include <hostsim/base/HostObject.h>

namespace hostsim {

HostObject::~HostObject() = default;

// One case per type symbol: a table written as a switch, so that the compiler names any symbol
// without its text. Split, it would read no easier.
const char* typeName(MFn::Type type) {
    switch (type) {
    case MFn::kInvalid:
        return "kInvalid";
    case MFn::kBase:
        return "kBase";
    case MFn::kNamedObject:
        return "kNamedObject";
    case MFn::kDependencyNode:
        return "kDependencyNode";
    case MFn::kDagNode:
        return "kDagNode";
    case MFn::kTransform:
        return "kTransform";
    case MFn::kJoint:
        return "kJoint";
    case MFn::kShape:
        return "kShape";
    case MFn::kCamera:
        return "kCamera";
    case MFn::kAnimCurve:
        return "kAnimCurve";
    case MFn::kAnimCurveTimeToAngular:
        return "kAnimCurveTimeToAngular";
    case MFn::kAnimCurveTimeToDistance:
        return "kAnimCurveTimeToDistance";
    case MFn::kAnimCurveTimeToTime:
        return "kAnimCurveTimeToTime";
    case MFn::kAnimCurveTimeToUnitless:
        return "kAnimCurveTimeToUnitless";
    case MFn::kAnimCurveUnitlessToAngular:
        return "kAnimCurveUnitlessToAngular";
    case MFn::kAnimCurveUnitlessToDistance:
        return "kAnimCurveUnitlessToDistance";
    case MFn::kAnimCurveUnitlessToTime:
        return "kAnimCurveUnitlessToTime";
    case MFn::kAnimCurveUnitlessToUnitless:
        return "kAnimCurveUnitlessToUnitless";
    case MFn::kConstraint:
        return "kConstraint";
    case MFn::kAimConstraint:
        return "kAimConstraint";
    case MFn::kGeometryConstraint:
        return "kGeometryConstraint";
    case MFn::kNormalConstraint:
        return "kNormalConstraint";
    case MFn::kOrientConstraint:
        return "kOrientConstraint";
    case MFn::kParentConstraint:
        return "kParentConstraint";
    case MFn::kPointConstraint:
        return "kPointConstraint";
    case MFn::kPoleVectorConstraint:
        return "kPoleVectorConstraint";
    case MFn::kScaleConstraint:
        return "kScaleConstraint";
    case MFn::kTangentConstraint:
        return "kTangentConstraint";
    case MFn::kPairBlend:
        return "kPairBlend";
    case MFn::kPlugin:
        return "kPlugin";
    }
    return "kInvalid";
}

} // namespace hostsim
