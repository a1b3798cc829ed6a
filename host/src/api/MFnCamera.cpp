// Camera function set: the film-back attributes of a camera shape, read and written through
// the scene so that changes are reported and saved like any attribute edit.
#include <MFnCamera.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/dg/Scene.h>

using hostsim::Node;
using hostsim::NodePtr;
using hostsim::Scene;

namespace {
// Gives the attached node only when it is a scene node that is still alive and of camera type.
// Every accessor calls this afresh, so a camera removed after attaching makes later reads and
// writes fail.
NodePtr cameraOf(const MObject& object) {
    auto node = std::dynamic_pointer_cast<Node>(hostsim::hostObject(object));
    return node && node->alive() && node->isA(MFn::kCamera) ? node : nullptr;
}
} // namespace

MFnCamera::MFnCamera(const MObject& node, MStatus* status) {
    MStatus s = setObject(node);
    if (status)
        *status = s;
}

MFnCamera::MFnCamera(const MDagPath& path, MStatus* status) {
    MStatus s = setObject(path);
    if (status)
        *status = s;
}

// The object is attached even when it is not a camera, so the status reports kInvalidParameter,
// yet the object stays attached and each later read or write fails the camera check.
MStatus MFnCamera::setObject(const MObject& node) {
    hostsim::attachObject(*this, node);
    return cameraOf(node) ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter);
}

MStatus MFnCamera::setObject(const MDagPath& path) {
    MDagPath shape = path;
    // A transform path is extended down to its shape. The status of extendToShape is not checked,
    // so a path with no camera shape simply fails in setObject.
    if (!shape.hasFn(MFn::kCamera))
        shape.extendToShape();
    return setObject(shape.node());
}

double MFnCamera::read(const char* attribute, MStatus* status) const {
    NodePtr n = cameraOf(hostsim::attachedObject(*this));
    if (status)
        *status = n ? MS::kSuccess : MS::kInvalidParameter;
    // On failure the value is 0.0, so callers must check the status to tell that apart from a real
    // zero.
    return n ? n->value(attribute).asFloat() : 0.0;
}

MStatus MFnCamera::write(const char* attribute, double value) {
    NodePtr n = cameraOf(hostsim::attachedObject(*this));
    if (!n)
        return MS::kInvalidParameter;
    std::string error;
    // The edit goes through Scene::setValue, which may refuse it. A refusal gives kFailure, which
    // differs from the kInvalidParameter returned when the node is not a camera.
    return Scene::instance().setValue({n, attribute}, hostsim::Value::ofFloat(value), &error)
               ? MStatus(MS::kSuccess)
               : MStatus(MS::kFailure);
}

double MFnCamera::postScale(MStatus* s) const {
    return read("postScale", s);
}
double MFnCamera::filmTranslateH(MStatus* s) const {
    return read("filmTranslateH", s);
}
double MFnCamera::filmTranslateV(MStatus* s) const {
    return read("filmTranslateV", s);
}
double MFnCamera::filmRollValue(MStatus* s) const {
    return read("filmRollValue", s);
}
double MFnCamera::horizontalRollPivot(MStatus* s) const {
    return read("horizontalRollPivot", s);
}
double MFnCamera::verticalRollPivot(MStatus* s) const {
    return read("verticalRollPivot", s);
}
MFnCamera::RollOrder MFnCamera::filmRollOrder(MStatus* s) const {
    // The order is stored as a number: 1.0 reads back as int 1 and becomes that enumerator, and a
    // fraction is truncated first.
    return static_cast<RollOrder>(static_cast<int>(read("filmRollOrder", s)));
}

MStatus MFnCamera::setPostScale(double v) {
    return write("postScale", v);
}
MStatus MFnCamera::setFilmTranslateH(double v) {
    return write("filmTranslateH", v);
}
MStatus MFnCamera::setFilmTranslateV(double v) {
    return write("filmTranslateV", v);
}
MStatus MFnCamera::setFilmRollValue(double v) {
    return write("filmRollValue", v);
}
MStatus MFnCamera::setHorizontalRollPivot(double v) {
    return write("horizontalRollPivot", v);
}
MStatus MFnCamera::setVerticalRollPivot(double v) {
    return write("verticalRollPivot", v);
}
MStatus MFnCamera::setFilmRollOrder(RollOrder order) {
    // Only the two known orders are stored; anything else is refused before any write.
    if (order != kRotateTranslate && order != kTranslateRotate)
        return MS::kInvalidParameter;
    return write("filmRollOrder", order);
}
