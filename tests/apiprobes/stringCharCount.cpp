// numChars, from 2010 on.
#include <MString.h>
unsigned int probe(const MString& text) {
    return text.numChars();
}
