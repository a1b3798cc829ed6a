// Host node and object types. Each type keeps the fixed number the host gives it, so the
// values are sparse: code must compare them by name, never rely on their order or density.
#pragma once

class MFn {
  public:
    enum Type {
        kInvalid = 0,
        kBase = 1,
        kNamedObject = 2,
        kDependencyNode = 4,
        kAnimCurve = 7,
        kAnimCurveTimeToAngular = 8,
        kAnimCurveTimeToDistance = 9,
        kAnimCurveTimeToTime = 10,
        kAnimCurveTimeToUnitless = 11,
        kAnimCurveUnitlessToAngular = 12,
        kAnimCurveUnitlessToDistance = 13,
        kAnimCurveUnitlessToTime = 14,
        kAnimCurveUnitlessToUnitless = 15,
        kAimConstraint = 111,
        kGeometryConstraint,
        kNormalConstraint,
        kOrientConstraint,
        kParentConstraint,
        kPointConstraint,
        kPoleVectorConstraint,
        kScaleConstraint,
        kTangentConstraint,
        kConstraint,
        kPairBlend,
        kDagNode,
        kTransform,
        kJoint,
        kShape,
        kCamera,
        kPlugin
    };
};
