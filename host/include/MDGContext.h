// The context in which a plug is evaluated; the host knows only the normal one.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

class OPENMAYA_EXPORT MDGContext {
  public:
    MDGContext() = default;
    bool isNormal(MStatus* ReturnStatus = NULL) const;
    static MDGContext fsNormal;
};
