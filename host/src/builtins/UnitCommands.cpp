// The user's units: currentUnit, and their reset when a new scene starts.
#include <MAngle.h>
#include <MDistance.h>
#include <MTime.h>
#include <hostsim/api/Units.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"

#include <string>

namespace hostsim {
namespace {

// Each table is indexed by the enum value, so its names must follow the enum's order; 0 and
// anything at or past kLast give "". The time overload instead accepts values up to and including
// hostsim::kLastTimeUnit.
std::string unitName(MDistance::Unit u) {
    static const char* n[] = {"", "in", "ft", "yd", "mi", "mm", "cm", "km", "m"};
    return u > 0 && u < MDistance::kLast ? n[u] : "";
}
std::string unitName(MAngle::Unit u) {
    static const char* n[] = {"", "rad", "deg", "min", "sec"};
    return u > 0 && u < MAngle::kLast ? n[u] : "";
}
std::string unitName(MTime::Unit u) {
    static const char* n[] = {"",     "hour", "min",  "sec",  "millisec", "game",
                              "film", "pal",  "ntsc", "show", "palf",     "ntscf"};
    return u > 0 && u <= hostsim::kLastTimeUnit ? n[u] : "";
}

// Keeps the user's units with the scene: a new scene starts with the default units.
class UnitsParticipant : public SceneParticipant {
  public:
    // Every scene clear restores centimeters, degrees and film. writeScene writes nothing, so the
    // units set by currentUnit are not saved with a scene.
    void clearScene() override {
        MDistance::setUIUnit(MDistance::kCentimeters);
        MAngle::setUIUnit(MAngle::kDegrees);
        MTime::setUIUnit(MTime::kFilm);
    }
    void writeScene(std::string&) const override {}
};

MSyntax currentUnitSyntax() {
    MSyntax s;
    s.addFlag("-l", "-linear", MSyntax::kString);
    s.addFlag("-a", "-angle", MSyntax::kString);
    s.addFlag("-t", "-time", MSyntax::kString);
    s.enableQuery();
    return s;
}

// A query reports one unit only: -angle takes precedence over -time, and with neither the linear
// unit is returned. An edit applies -linear, -angle and -time in that order and fails at the first
// bad name, so "-l m -a foo" leaves meters set and then fails.
MStatus currentUnit(Host& host, const MArgDatabase& db, Value& result) {
    if (db.isQuery()) {
        if (db.isFlagSet("-a"))
            result = Value::ofString(unitName(MAngle::uiUnit()));
        else if (db.isFlagSet("-t"))
            result = Value::ofString(unitName(MTime::uiUnit()));
        else
            result = Value::ofString(unitName(MDistance::uiUnit()));
        return MS::kSuccess;
    }
    MString text;
    if (flagValue(db, "-l", text)) {
        std::string t = text.asChar();
        static const std::pair<const char*, MDistance::Unit> names[] = {
            {"in", MDistance::kInches},      {"inch", MDistance::kInches},
            {"ft", MDistance::kFeet},        {"foot", MDistance::kFeet},
            {"yd", MDistance::kYards},       {"yard", MDistance::kYards},
            {"mi", MDistance::kMiles},       {"mile", MDistance::kMiles},
            {"mm", MDistance::kMillimeters}, {"millimeter", MDistance::kMillimeters},
            {"cm", MDistance::kCentimeters}, {"centimeter", MDistance::kCentimeters},
            {"km", MDistance::kKilometers},  {"kilometer", MDistance::kKilometers},
            {"m", MDistance::kMeters},       {"meter", MDistance::kMeters}};
        bool found = false;
        // Short and long names are compared exactly and case-sensitively: "cm" and "centimeter"
        // both select centimeters, while "CM" fails.
        for (const auto& [n, u] : names)
            if (t == n) {
                MDistance::setUIUnit(u);
                found = true;
            }
        if (!found)
            return fail(host, "Unknown linear unit: " + t);
    }
    if (flagValue(db, "-a", text)) {
        std::string t = text.asChar();
        if (t == "deg" || t == "degree")
            MAngle::setUIUnit(MAngle::kDegrees);
        else if (t == "rad" || t == "radian")
            MAngle::setUIUnit(MAngle::kRadians);
        else if (t == "min")
            MAngle::setUIUnit(MAngle::kAngMinutes);
        else if (t == "sec")
            MAngle::setUIUnit(MAngle::kAngSeconds);
        else
            return fail(host, "Unknown angular unit: " + t);
    }
    if (flagValue(db, "-t", text)) {
        bool found = false;
        // Only the short names in unitName's time table are accepted, such as "film" or "ntsc";
        // index 0 (the empty name) is skipped by starting at kHours.
        for (int u = MTime::kHours; u <= hostsim::kLastTimeUnit; ++u)
            if (unitName(static_cast<MTime::Unit>(u)) == text.asChar()) {
                MTime::setUIUnit(static_cast<MTime::Unit>(u));
                found = true;
            }
        if (!found)
            return fail(host, std::string("Unknown time unit: ") + text.asChar());
    }
    return MS::kSuccess;
}

const BuiltinCommand kUnitCommands[] = {
    {"currentUnit", currentUnitSyntax, currentUnit},
};

} // namespace

void registerUnitCommands(Host& host) {
    // A function-level static, so the pointer handed to the host stays valid for the rest of the
    // program.
    static UnitsParticipant units;
    host.addSceneParticipant(&units);
    addBuiltins(host, kUnitCommands);
}

} // namespace hostsim
