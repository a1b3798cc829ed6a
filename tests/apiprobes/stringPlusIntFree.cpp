// MString + int as a free function: the host has none.
#include <MString.h>
MString probe(const MString& text) {
    return operator+(text, 1);
}
