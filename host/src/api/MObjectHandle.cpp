#include <MObjectHandle.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/dg/Scene.h>

#include <cstdint>

MObject MObjectHandle::object() const {
    return isValid() ? object_ : MObject::kNullObj;
}

const MObject& MObjectHandle::objectRef() const {
    return isValid() ? object_ : MObject::kNullObj;
}

#if MAYA_API_VERSION >= 200900
unsigned int MObjectHandle::hashCode() const {
    if (!isAlive())
        return 0;
    // Objects are at least 16-byte aligned: the low bits say nothing.
    auto address = static_cast<std::uint64_t>(
                       reinterpret_cast<std::uintptr_t>(hostsim::hostObject(object_).get())) >>
                   4;
    auto code = static_cast<unsigned int>(address ^ (address >> 32));
    return code != 0 ? code : 1u;
}
#endif

// A removed node is kept while something refers to it, as the host keeps it for undo: alive,
// but no longer valid.
bool MObjectHandle::isValid() const {
    if (!isAlive())
        return false;
    auto node = std::dynamic_pointer_cast<hostsim::Node>(hostsim::hostObject(object_));
    return !node || node->alive();
}

bool MObjectHandle::isAlive() const {
    return !object_.isNull();
}
