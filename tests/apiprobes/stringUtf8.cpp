// asUTF8, from 2010 on.
#include <MString.h>
const char* probe(const MString& text) {
    return text.asUTF8();
}
