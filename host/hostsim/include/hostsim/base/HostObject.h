// Base of every object an MObject can refer to. Host layers derive their nodes from it.
#pragma once
#include <MFn.h>
#include <MTypes.h>
#include <memory>

namespace hostsim {

class OPENMAYA_EXPORT HostObject {
  public:
    virtual ~HostObject();
    virtual MFn::Type type() const = 0;
    // Whether the object is of the given type or derives from it.
    virtual bool isA(MFn::Type type) const { return type == this->type() || type == MFn::kBase; }
};

// The object an MObject refers to, as the layers below the API classes hold it: they take and
// keep objects through this handle and never through MObject. Null refers to nothing.
using ObjectHandle = std::shared_ptr<HostObject>;

// The name of a type symbol as the host spells it ("kTransform").
OPENMAYA_EXPORT const char* typeName(MFn::Type type);

} // namespace hostsim
