// The context in which a plug is evaluated; the host knows only the normal one.
#pragma once
#include <MTypes.h>

class OPENMAYA_EXPORT MDGContext {
  public:
    MDGContext() = default;
    bool isNormal() const { return true; }
    static MDGContext fsNormal;
};
