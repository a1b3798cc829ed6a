// A handle that tells whether the object an MObject refers to still exists, and gives a hash
// code of that object.
#pragma once
#include <MObject.h>
#include <MTypes.h>

class OPENMAYA_EXPORT MObjectHandle {
  public:
    MObjectHandle() = default;
    MObjectHandle(const MObject& object) : object_(object) {}
    MObjectHandle(const MObjectHandle& handle) = default;
    ~MObjectHandle() = default;

    MObject object() const;
    const MObject& objectRef() const;
#if MAYA_API_VERSION >= 200900
    // 0 for a null or dead object, otherwise a code that is not 0 and stays the same for the
    // object's life.
    unsigned int hashCode() const;
#endif
    bool isValid() const;
    bool isAlive() const;

    bool operator==(const MObject& object) const {
        return object_ == object;
    }
    bool operator==(const MObjectHandle& object) const {
        return object_ == object.object_;
    }
    bool operator!=(const MObject& object) const {
        return object_ != object;
    }
    bool operator!=(const MObjectHandle& object) const {
        return object_ != object.object_;
    }
    MObjectHandle& operator=(const MObject& object) {
        object_ = object;
        return *this;
    }
    MObjectHandle& operator=(const MObjectHandle& other) = default;

  private:
    MObject object_;
};
