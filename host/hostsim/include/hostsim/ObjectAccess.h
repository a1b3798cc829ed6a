// The stand-in host's way to the objects behind the handle classes: an MObject made from a host
// object and the host object behind one, a plug made from a node and an attribute path, and a
// DAG path made from a DAG node. Plug-ins never include this header.
#pragma once
#include <MDagPath.h>
#include <MFnBase.h>
#include <MObject.h>
#include <MPlug.h>
#include <hostsim/HostObject.h>
#include <memory>
#include <string>

namespace hostsim {

struct ObjectAccess {
    static MObject object(std::shared_ptr<HostObject> object) { return MObject(std::move(object)); }
    static const std::shared_ptr<HostObject>& hostObject(const MObject& object) {
        return object.obj_;
    }
    static MPlug plug(const MObject& node, const std::string& path) { return MPlug(node, path); }
    static const std::string& plugPath(const MPlug& plug) { return plug.path_; }
    static MDagPath dagPath(const MObject& node) { return MDagPath(node); }
    static const MObject& attached(const MFnBase& fn) { return fn.object_; }
    static void attach(MFnBase& fn, const MObject& object) { fn.object_ = object; }
};

// The handle of a host object (a null handle for none).
inline MObject toMObject(std::shared_ptr<HostObject> object) {
    return ObjectAccess::object(std::move(object));
}
// The host object behind a handle (null for a null handle).
inline const std::shared_ptr<HostObject>& hostObject(const MObject& object) {
    return ObjectAccess::hostObject(object);
}
// The plug of one attribute path ("target[0].targetWeight") of a node.
inline MPlug makePlug(const MObject& node, const std::string& path) {
    return ObjectAccess::plug(node, path);
}
// The long-name attribute path inside the node of a plug.
inline const std::string& plugPath(const MPlug& plug) {
    return ObjectAccess::plugPath(plug);
}

// The path of a DAG node from the world.
inline MDagPath makeDagPath(const MObject& node) {
    return ObjectAccess::dagPath(node);
}
// The object a function set works on, and attaching one without the set's checks.
inline const MObject& attachedObject(const MFnBase& fn) {
    return ObjectAccess::attached(fn);
}
inline void attachObject(MFnBase& fn, const MObject& object) {
    ObjectAccess::attach(fn, object);
}

} // namespace hostsim
