// Time, angle and distance values and the user's units (film, degrees and centimetres in a new
// scene).
#include <MAngle.h>
#include <MDGContext.h>
#include <MDistance.h>
#include <MTime.h>
#include <hostsim/api/Units.h>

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
// A value in another unit, given how many of the base unit each unit holds; a unit the host
// does not know gives 0 and kInvalidParameter. The same unit gives the value unchanged.
double convertedValue(double value, double fromBase, double toBase, bool sameUnit,
                      MStatus* status) {
    bool ok = fromBase != 0 && toBase != 0;
    if (status)
        *status = ok ? MS::kSuccess : MS::kInvalidParameter;
    if (!ok)
        return 0;
    return sameUnit ? value : value * fromBase / toBase;
}

} // namespace

MDGContext MDGContext::fsNormal;

bool MDGContext::isNormal(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return true;
}

double hostsim::ticksPerUnit(MTime::Unit unit) {
    switch (unit) {
    case MTime::kHours:
        return 21600000;
    case MTime::kMinutes:
        return 360000;
    case MTime::kSeconds:
        return 6000;
    case MTime::kMilliseconds:
        return 6;
    case MTime::kGames:
        return 400;
    case MTime::kFilm:
        return 250;
    case MTime::kPALFrame:
        return 240;
    case MTime::kNTSCFrame:
        return 200;
    case MTime::kShowScan:
        return 125;
    case MTime::kPALField:
        return 120;
    case MTime::kNTSCField:
        return 100;
    default:
        return 0;
    }
}

double MTime::as(Unit unit) const {
    double to = hostsim::ticksPerUnit(unit);
    if (to == 0 || unit == unit_)
        return to == 0 ? 0 : value_;
    return value_ * hostsim::ticksPerUnit(unit_) / to;
}

MStatus MTime::setUnit(Unit unit) {
    if (hostsim::ticksPerUnit(unit) == 0)
        return MS::kInvalidParameter;
    unit_ = unit;
    return MS::kSuccess;
}

MTime::Unit MTime::uiUnit() {
    return gTimeUnit;
}
MStatus MTime::setUIUnit(Unit unit) {
    if (hostsim::ticksPerUnit(unit) == 0)
        return MS::kInvalidParameter;
    gTimeUnit = unit;
    return MS::kSuccess;
}

double MAngle::as(Unit unit, MStatus* status) const {
    return convertedValue(value_, radiansPer(unit_), radiansPer(unit), unit == unit_, status);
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
    return convertedValue(value_, micrometresPer(unit_), micrometresPer(unit), unit == unit_,
                          status);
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
