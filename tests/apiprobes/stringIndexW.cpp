// indexW and rindexW, from 2010 on.
#include <MString.h>
int probe(const MString& text) {
    return text.indexW('a') + text.rindexW(MString("b"));
}
