// Builders for the attribute lists of node types the host registers.
#pragma once

#include <hostsim/dg/Scene.h>

#include <string>

namespace hostsim {

// An attribute with the given default; none leaves it at its kind's zero.
AttributeSpec simpleAttribute(const std::string& longName, const std::string& shortName,
                              AttrKind kind, Value def = Value());

// An attribute with a number as default: an int for Int, Bool and Enum, a float for the other
// number kinds; Compound, Message and Matrix take none.
AttributeSpec numberAttribute(const std::string& longName, const std::string& shortName,
                              AttrKind kind, double def = 0);

// A compound of three number children, one per axis: "translate" gives "translateX" ("tx")...;
// a suffix goes after the axis and on the compound too ("inTranslateX1", "inTranslate1").
AttributeSpec compound3(const std::string& longName, const std::string& shortName, AttrKind kind,
                        double def = 0, const std::string& suffix = "");

} // namespace hostsim
