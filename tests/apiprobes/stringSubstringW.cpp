// substringW, from 2010 on.
#include <MString.h>
MString probe(const MString& text) {
    return text.substringW(0, 1);
}
