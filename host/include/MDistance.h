// A distance with its unit; the host keeps distances in centimetres.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

class OPENMAYA_EXPORT MDistance {
  public:
    enum Unit {
        kInvalid = 0,
        kInches,
        kFeet,
        kYards,
        kMiles,
        kMillimeters,
        kCentimeters,
        kKilometers,
        kMeters,
        kLast
    };

    MDistance() = default;
    MDistance(double value, Unit unit = kCentimeters) : value_(value), unit_(unit) {}

    double value() const { return value_; }
    Unit unit() const { return unit_; }
    double as(Unit unit, MStatus* status = nullptr) const;
    double asCentimeters() const { return as(kCentimeters); }

    // The unit the user works in (the host's linear preference).
    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);

  private:
    double value_ = 0;
    Unit unit_ = kCentimeters;
};
