// Base of every object an MObject can refer to. Host layers derive their nodes from it.
#pragma once
#include <MFn.h>
#include <MTypes.h>

namespace hostsim {

class OPENMAYA_EXPORT HostObject {
  public:
    virtual ~HostObject();
    virtual MFn::Type type() const = 0;
    // Whether the object is of the given type or derives from it.
    virtual bool isA(MFn::Type type) const { return type == this->type() || type == MFn::kBase; }
};

// The name of a type symbol as the host spells it ("kTransform").
OPENMAYA_EXPORT const char* typeName(MFn::Type type);

} // namespace hostsim
