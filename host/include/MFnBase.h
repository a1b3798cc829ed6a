// Base of the function sets: an MObject the set works on.
#pragma once
#include <MObject.h>
#include <MStatus.h>

class OPENMAYA_EXPORT MFnBase {
  public:
    MFnBase() = default;
    explicit MFnBase(const MObject& object) : object_(object) {}
    virtual ~MFnBase() = default;
    MStatus setObject(const MObject& object);
    MObject object(MStatus* status = nullptr) const;
    bool hasObj(MFn::Type type) const { return object_.hasFn(type); }

  private:
    friend struct hostsim::ApiAccess;
    MObject object_;
};
