// Time, angle and distance values and the user's units (film, degrees and centimetres in a new
// scene).
#include <MAngle.h>
#include <MDGContext.h>
#include <MDistance.h>
#include <MTime.h>

#include <numbers>

namespace {
MTime::Unit gTimeUnit = MTime::kFilm;
MAngle::Unit gAngleUnit = MAngle::kDegrees;
MDistance::Unit gLinearUnit = MDistance::kCentimeters;

double radiansPer(MAngle::Unit unit) {
    constexpr double pi = std::numbers::pi;
    switch (unit) {
    case MAngle::kRadians:
        return 1.0;
    case MAngle::kDegrees:
        return pi / 180.0;
    case MAngle::kAngMinutes:
        return pi / (180.0 * 60.0);
    case MAngle::kAngSeconds:
        return pi / (180.0 * 3600.0);
    default:
        return 0;
    }
}

// Micrometres in one unit: whole numbers, so conversions between the metric units round once.
double micrometresPer(MDistance::Unit unit) {
    switch (unit) {
    case MDistance::kInches:
        return 25400;
    case MDistance::kFeet:
        return 304800;
    case MDistance::kYards:
        return 914400;
    case MDistance::kMiles:
        return 1609344000;
    case MDistance::kMillimeters:
        return 1000;
    case MDistance::kCentimeters:
        return 10000;
    case MDistance::kKilometers:
        return 1e9;
    case MDistance::kMeters:
        return 1e6;
    default:
        return 0;
    }
}
} // namespace

MDGContext MDGContext::fsNormal;

double MTime::ticksPerUnit(Unit unit) {
    switch (unit) {
    case kHours:
        return 21600000;
    case kMinutes:
        return 360000;
    case kSeconds:
        return 6000;
    case kMilliseconds:
        return 6;
    case kGames:
        return 400;
    case kFilm:
        return 250;
    case kPALFrame:
        return 240;
    case kNTSCFrame:
        return 200;
    case kShowScan:
        return 125;
    case kPALField:
        return 120;
    case kNTSCField:
        return 100;
    default:
        return 0;
    }
}

double MTime::as(Unit unit) const {
    double to = ticksPerUnit(unit);
    if (to == 0 || unit == unit_)
        return to == 0 ? 0 : value_;
    return value_ * ticksPerUnit(unit_) / to;
}

MStatus MTime::setUnit(Unit unit) {
    if (ticksPerUnit(unit) == 0)
        return MS::kInvalidParameter;
    unit_ = unit;
    return MS::kSuccess;
}

MTime::Unit MTime::uiUnit() {
    return gTimeUnit;
}
MStatus MTime::setUIUnit(Unit unit) {
    if (ticksPerUnit(unit) == 0)
        return MS::kInvalidParameter;
    gTimeUnit = unit;
    return MS::kSuccess;
}

double MAngle::as(Unit unit, MStatus* status) const {
    double from = radiansPer(unit_), to = radiansPer(unit);
    bool ok = from != 0 && to != 0;
    if (status)
        *status = ok ? MS::kSuccess : MS::kInvalidParameter;
    if (!ok)
        return 0;
    return unit == unit_ ? value_ : value_ * from / to;
}
MAngle::Unit MAngle::uiUnit() {
    return gAngleUnit;
}
MStatus MAngle::setUIUnit(Unit unit) {
    if (radiansPer(unit) == 0)
        return MS::kInvalidParameter;
    gAngleUnit = unit;
    return MS::kSuccess;
}

double MDistance::as(Unit unit, MStatus* status) const {
    double from = micrometresPer(unit_), to = micrometresPer(unit);
    bool ok = from != 0 && to != 0;
    if (status)
        *status = ok ? MS::kSuccess : MS::kInvalidParameter;
    if (!ok)
        return 0;
    return unit == unit_ ? value_ : value_ * from / to;
}
MDistance::Unit MDistance::uiUnit() {
    return gLinearUnit;
}
MStatus MDistance::setUIUnit(Unit unit) {
    if (micrometresPer(unit) == 0)
        return MS::kInvalidParameter;
    gLinearUnit = unit;
    return MS::kSuccess;
}
