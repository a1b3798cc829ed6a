// Function set over a camera shape: the 2D film-back values (post scale, film translate and
// film roll). A camera path whose transform is given is extended to its camera shape.
#pragma once
#include <MFnDagNode.h>

class OPENMAYA_EXPORT MFnCamera : public MFnDagNode {
  public:
    enum RollOrder { kRotateTranslate = 0, kTranslateRotate };

    MFnCamera() = default;
    explicit MFnCamera(const MObject& node, MStatus* status = nullptr);
    explicit MFnCamera(const MDagPath& path, MStatus* status = nullptr);
    MStatus setObject(const MObject& node);
    MStatus setObject(const MDagPath& path);

    double postScale(MStatus* status = nullptr) const;
    double filmTranslateH(MStatus* status = nullptr) const;
    double filmTranslateV(MStatus* status = nullptr) const;
    double filmRollValue(MStatus* status = nullptr) const;
    double horizontalRollPivot(MStatus* status = nullptr) const;
    double verticalRollPivot(MStatus* status = nullptr) const;
    RollOrder filmRollOrder(MStatus* status = nullptr) const;

    MStatus setPostScale(double value);
    MStatus setFilmTranslateH(double value);
    MStatus setFilmTranslateV(double value);
    MStatus setFilmRollValue(double value);
    MStatus setHorizontalRollPivot(double value);
    MStatus setVerticalRollPivot(double value);
    MStatus setFilmRollOrder(RollOrder order);

  private:
    double read(const char* attribute, MStatus* status) const;
    MStatus write(const char* attribute, double value);
};
