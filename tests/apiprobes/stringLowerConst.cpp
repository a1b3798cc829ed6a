// toLowerCase on a const text: the host changes the text in place.
#include <MString.h>
void probe(const MString& text) {
    text.toLowerCase();
}
