// A time value with its unit. The host counts time in ticks (6000 per second), so whole frames
// of every frame unit convert without rounding.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

class OPENMAYA_EXPORT MTime {
  public:
    enum Unit {
        kInvalid = 0,
        kHours,
        kMinutes,
        kSeconds,
        kMilliseconds,
        kGames,     // 15 fps
        kFilm,      // 24 fps
        kPALFrame,  // 25 fps
        kNTSCFrame, // 30 fps
        kShowScan,  // 48 fps
        kPALField,  // 50 fps
        kNTSCField, // 60 fps
    };

    MTime() : value_(0), unit_(uiUnit()) {}
    MTime(double value, Unit unit = kFilm) : value_(value), unit_(unit) {}

    double value() const { return value_; }
    Unit unit() const { return unit_; }
    double as(Unit unit) const;
    MStatus setValue(double value) {
        value_ = value;
        return MS::kSuccess;
    }
    MStatus setUnit(Unit unit);

    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);

  private:
    double value_;
    Unit unit_;
};
