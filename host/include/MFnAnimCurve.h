// Function set over an animation curve node: its type, infinities, weighting and keys.
#pragma once
#include <MAngle.h>
#include <MFnDependencyNode.h>
#include <MPlug.h>
#include <MTime.h>

class MAnimCurveChange;

class OPENMAYA_EXPORT MFnAnimCurve : public MFnDependencyNode {
  public:
    enum AnimCurveType {
        kAnimCurveTA = 0,
        kAnimCurveTL,
        kAnimCurveTT,
        kAnimCurveTU,
        kAnimCurveUA,
        kAnimCurveUL,
        kAnimCurveUT,
        kAnimCurveUU,
        kAnimCurveUnknown
    };
    enum InfinityType {
        kConstant = 0,
        kLinear = 1,
        kCycle = 3,
        kCycleRelative = 4,
        kOscillate = 5
    };
    enum TangentType {
        kTangentGlobal = 0,
        kTangentFixed,
        kTangentLinear,
        kTangentFlat,
        kTangentSmooth,
        kTangentStep,
        kTangentSlow,
        kTangentFast,
        kTangentClamped,
        kTangentPlateau,
        kTangentStepNext,
        kTangentAuto
    };

    MFnAnimCurve() = default;
    explicit MFnAnimCurve(const MObject& curve, MStatus* status = nullptr);
    // Attaches to a curve node; a node of another type fails.
    MStatus setObject(const MObject& curve);

    AnimCurveType animCurveType(MStatus* status = nullptr) const;
    bool isUnitlessInput(MStatus* status = nullptr) const;
    bool isWeighted(MStatus* status = nullptr) const;
    InfinityType preInfinityType(MStatus* status = nullptr) const;
    InfinityType postInfinityType(MStatus* status = nullptr) const;
    unsigned int numKeys(MStatus* status = nullptr) const;
    unsigned int numKeyframes(MStatus* status = nullptr) const { return numKeys(status); }
    MTime time(unsigned int index, MStatus* status = nullptr) const;
    double unitlessInput(unsigned int index, MStatus* status = nullptr) const;
    // Angular values in radians, linear values in centimetres.
    double value(unsigned int index, MStatus* status = nullptr) const;
    TangentType inTangentType(unsigned int index, MStatus* status = nullptr) const;
    TangentType outTangentType(unsigned int index, MStatus* status = nullptr) const;
    bool tangentsLocked(unsigned int index, MStatus* status = nullptr) const;
    bool weightsLocked(unsigned int index, MStatus* status = nullptr) const;
    bool isBreakdown(unsigned int index, MStatus* status = nullptr) const;
    MStatus getTangent(unsigned int index, MAngle& angle, double& weight, bool inTangent) const;
    bool find(const MTime& time, unsigned int& index, MStatus* status = nullptr) const;

    // Edits; each reports the curve as edited. The host keeps no undo, so a change object is
    // not filled.
    unsigned int addKey(const MTime& time, double value, TangentType tangentInType = kTangentGlobal,
                        TangentType tangentOutType = kTangentGlobal,
                        MAnimCurveChange* change = NULL, MStatus* ReturnStatus = NULL);
    MStatus setValue(unsigned int index, double value, MAnimCurveChange* change = NULL);
    MStatus setInTangentType(unsigned int index, TangentType tangentType,
                             MAnimCurveChange* change = NULL);
    MStatus setOutTangentType(unsigned int index, TangentType tangentType,
                              MAnimCurveChange* change = NULL);
    MStatus setTangentsLocked(unsigned int index, bool locked, MAnimCurveChange* change = NULL);
    MStatus setWeightsLocked(unsigned int index, bool locked, MAnimCurveChange* change = NULL);
    MStatus setIsBreakdown(unsigned int index, bool isBreakdown, MAnimCurveChange* change = NULL);
    MStatus setIsWeighted(bool isWeighted, MAnimCurveChange* change = NULL);
    MStatus setPreInfinityType(InfinityType infinityType, MAnimCurveChange* change = NULL);
    MStatus setPostInfinityType(InfinityType infinityType, MAnimCurveChange* change = NULL);
};
