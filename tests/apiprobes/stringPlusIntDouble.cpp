// MString + int goes through the double member.
#include <MString.h>
MString probe(const MString& text) {
    MString (MString::*join)(double) const = &MString::operator+;
    return (text.*join)(1) + 2 + "c" + MString("d") + 1u;
}
MString probeFree(const MString& text) {
    return "a" + text;
}
