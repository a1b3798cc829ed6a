// toLowerCase and toUpperCase hand back the text itself.
#include <MString.h>
MString& probe(MString& text) {
    return text.toLowerCase().toUpperCase();
}
