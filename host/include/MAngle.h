// An angle with its unit; the host keeps angles in radians.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

class OPENMAYA_EXPORT MAngle {
  public:
    enum Unit { kInvalid = 0, kRadians, kDegrees, kAngMinutes, kAngSeconds, kLast };

    MAngle() = default;
    MAngle(double value, Unit unit = kRadians) : value_(value), unit_(unit) {}

    double value() const { return value_; }
    Unit unit() const { return unit_; }
    double as(Unit unit, MStatus* status = nullptr) const;
    double asRadians() const { return as(kRadians); }
    double asDegrees() const { return as(kDegrees); }

    // The unit the user works in (the host's angle preference).
    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);

  private:
    double value_ = 0;
    Unit unit_ = kRadians;
};
