// MThreadRetVal is not part of MTypes.h.
#include <MTypes.h>
MThreadRetVal probe();
