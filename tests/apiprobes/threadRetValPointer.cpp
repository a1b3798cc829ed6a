// MThreadRetVal from MThreadPool.h: the host's pointer type outside Windows.
#include <MThreadPool.h>
MThreadRetVal probe(void*) {
    return nullptr;
}
MThreadFunc task = probe;
