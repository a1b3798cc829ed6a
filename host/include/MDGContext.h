// The context in which a plug is evaluated; the host knows only the normal one.
#pragma once
#include <MTypes.h>

class HOST_API MDGContext {
  public:
    MDGContext() = default;
    bool isNormal() const { return true; }
    static MDGContext fsNormal;
};
