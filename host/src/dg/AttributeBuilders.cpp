// Builders for the attribute lists of node types the host registers.
#include "dg/AttributeBuilders.h"

#include <cctype>

namespace hostsim {

// The default is moved in as given; a none Value stays none, and defaultOf in Scene.cpp then
// supplies the kind's zero when the value is read.
AttributeSpec simpleAttribute(const std::string& longName, const std::string& shortName,
                              AttrKind kind, Value def) {
    AttributeSpec a;
    a.longName = longName;
    a.shortName = shortName;
    a.kind = kind;
    a.defaultValue = std::move(def);
    return a;
}

AttributeSpec numberAttribute(const std::string& longName, const std::string& shortName,
                              AttrKind kind, double def) {
    AttributeSpec a = simpleAttribute(longName, shortName, kind);
    // Int, Enum and Bool defaults are cut to an int (1.7 gives 1), and the other number kinds keep
    // the double; Matrix, Message and Compound keep the none default from simpleAttribute.
    if (kind == AttrKind::Int || kind == AttrKind::Enum || kind == AttrKind::Bool)
        a.defaultValue = Value::ofInt(static_cast<int>(def));
    else if (kind != AttrKind::Matrix && kind != AttrKind::Message && kind != AttrKind::Compound)
        a.defaultValue = Value::ofFloat(def);
    return a;
}

AttributeSpec compound3(const std::string& longName, const std::string& shortName, AttrKind kind,
                        double def, const std::string& suffix) {
    // The compound itself has no default, and each child gets def; ("scale", "s", Double, 1) gives
    // scaleX/sx, scaleY/sy and scaleZ/sz, each defaulting to 1.0.
    AttributeSpec c = simpleAttribute(longName + suffix, shortName + suffix, AttrKind::Compound);
    for (const char* axis : {"X", "Y", "Z"})
        c.children.push_back(numberAttribute(
            longName + axis + suffix, shortName + static_cast<char>(std::tolower(axis[0])) + suffix,
            kind, def));
    return c;
}

} // namespace hostsim
