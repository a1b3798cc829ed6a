// Handle to a host object (a node, the plug-in being loaded, an attribute). A null handle
// refers to nothing. Copies refer to the same object.
#pragma once
#include <MFn.h>
#include <MTypes.h>
#include <memory>

namespace hostsim {
class HostObject;
}

class OPENMAYA_EXPORT MObject {
  public:
    MObject() = default;

    bool isNull() const { return !obj_; }
    MFn::Type apiType() const;
    const char* apiTypeStr() const;
    bool hasFn(MFn::Type type) const;
    bool operator==(const MObject& other) const { return obj_ == other.obj_; }
    bool operator!=(const MObject& other) const { return obj_ != other.obj_; }

    // A null handle; not const on the host.
    static MObject kNullObj;

  private:
    friend struct hostsim::ApiAccess;
    explicit MObject(std::shared_ptr<hostsim::HostObject> object) : obj_(std::move(object)) {}
    std::shared_ptr<hostsim::HostObject> obj_;
};
