// Host node and object types, used by symbol only.
#pragma once

class MFn {
  public:
    enum Type {
        kInvalid = 0,
        kBase,
        kNamedObject,
        kDependencyNode,
        kDagNode,
        kTransform,
        kJoint,
        kShape,
        kCamera,
        kAnimCurve,
        kAnimCurveTimeToAngular,
        kAnimCurveTimeToDistance,
        kAnimCurveTimeToTime,
        kAnimCurveTimeToUnitless,
        kAnimCurveUnitlessToAngular,
        kAnimCurveUnitlessToDistance,
        kAnimCurveUnitlessToTime,
        kAnimCurveUnitlessToUnitless,
        kConstraint,
        kAimConstraint,
        kGeometryConstraint,
        kNormalConstraint,
        kOrientConstraint,
        kParentConstraint,
        kPointConstraint,
        kPoleVectorConstraint,
        kScaleConstraint,
        kTangentConstraint,
        kPairBlend,
        kPlugin,
        kLast
    };
};
