// Function sets over scene nodes.
#include <MFnDagNode.h>
#include <MFnDependencyNode.h>
#include <MPlugArray.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/dg/Scene.h>

#include <algorithm>

using hostsim::Node;
using hostsim::NodePtr;
using hostsim::Scene;

namespace {
// The other methods use this to require a node in the scene. name() and setObject cast directly
// instead, so they accept a removed node.
NodePtr nodeOf(const MObject& object) {
    return hostsim::liveNode(hostsim::hostObject(object));
}
// Sets the status from ok but returns the value whatever ok is, so callers pass an empty fallback
// when ok is false.
template <typename T> T report(MStatus* status, bool ok, T value) {
    if (status)
        *status = ok ? MS::kSuccess : MS::kFailure;
    return value;
}

// The place of a plug's attribute among its node's attributes; plugs of attributes the type does
// not declare come last.
size_t attributePlace(const Node& node, const std::string& path) {
    // Only the top-level attribute decides the place: points[3].x, points[3] and points all look
    // up points.
    std::string top = path.substr(0, path.find_first_of(".["));
    const auto& attributes = node.spec().attributes;
    for (size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i].longName == top)
            return i;
    return attributes.size();
}
} // namespace

MStatus MFnBase::setObject(const MObject& object) {
    // Any object is accepted, including a null one; object() is where a null attachment shows up
    // as kFailure.
    object_ = object;
    return MS::kSuccess;
}
MObject MFnBase::object(MStatus* status) const {
    return report(status, !object_.isNull(), object_);
}

MFnDependencyNode::MFnDependencyNode(const MObject& node, MStatus* status) {
    MStatus s = setObject(node);
    if (status)
        *status = s;
}

// A removed node can still be attached and named (its last name), as the host keeps removed
// nodes for undo; everything else needs a node in the scene.
MStatus MFnDependencyNode::setObject(const MObject& node) {
    hostsim::attachObject(*this, node);
    return std::dynamic_pointer_cast<Node>(hostsim::hostObject(node))
               ? MStatus(MS::kSuccess)
               : MStatus(MS::kInvalidParameter);
}

MString MFnDependencyNode::name(MStatus* status) const {
    auto n = std::dynamic_pointer_cast<Node>(hostsim::hostObject(hostsim::attachedObject(*this)));
    return report(status, n != nullptr, n ? hostsim::toMString(n->name()) : MString());
}

MStatus MFnDependencyNode::getConnections(MPlugArray& plugs) const {
    plugs.clear();
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    if (!n)
        return MS::kFailure;
    std::vector<std::string> paths;
    // A plug is listed once for each connection it takes part in, on whichever end belongs to this
    // node. A connection from the node to itself adds both of its ends.
    for (const auto& conn : Scene::instance().connectionsOf(n)) {
        if (conn.source.node == n)
            paths.push_back(conn.source.path);
        if (conn.destination.node == n)
            paths.push_back(conn.destination.path);
    }
    // The host promises no order: the plugs come in the node's attribute order, or reversed
    // when a test asks for it, so that no caller can rely on one.
    std::stable_sort(paths.begin(), paths.end(), [&](const std::string& a, const std::string& b) {
        // The sort is stable, so plugs of the same top-level attribute keep the order in which the
        // scene listed their connections.
        return attributePlace(*n, a) < attributePlace(*n, b);
    });
    // unique drops only repeats that end up next to each other, such as one plug listed twice in a
    // row for two of its connections.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    if (Scene::instance().connectionOrderReversed())
        std::reverse(paths.begin(), paths.end());
    for (const auto& p : paths)
        plugs.append(hostsim::makePlug(hostsim::attachedObject(*this), p));
    return MS::kSuccess;
}

MString MFnDependencyNode::setName(const MString& name, bool, MStatus* status) {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    // The returned name is read back after the attempt, so a refused rename gives the unchanged
    // current name with kFailure. The bool argument is not used.
    bool ok = n && Scene::instance().rename(n, name.asChar(), nullptr);
    return report(status, ok, n ? hostsim::toMString(n->name()) : MString());
}

MString MFnDependencyNode::typeName(MStatus* status) const {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    return report(status, n != nullptr, n ? hostsim::toMString(n->typeName()) : MString());
}

MPlug MFnDependencyNode::findPlug(const MString& attribute, bool, MStatus* status) const {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    hostsim::PlugRef plug;
    // The attribute text is resolved against the node's full path through the scene, and the plug
    // takes the path the scene resolved, not the text passed in. The bool argument is not used.
    bool ok = n && Scene::instance().resolvePlug(n->fullPathName() + "." + attribute.asChar(), plug,
                                                 nullptr);
    return report(status, ok,
                  ok ? hostsim::makePlug(hostsim::attachedObject(*this), plug.path) : MPlug());
}
MPlug MFnDependencyNode::findPlug(const MString& attribute, MStatus* status) const {
    return findPlug(attribute, true, status);
}

bool MFnDependencyNode::hasAttribute(const MString& attribute, MStatus* status) const {
    MStatus s;
    findPlug(attribute, true, &s);
    // The status always reports success; whether the attribute exists is carried only by the
    // return value.
    if (status)
        *status = MS::kSuccess;
    return static_cast<bool>(s);
}

MFnDagNode::MFnDagNode(const MObject& node, MStatus* status) {
    MStatus s = setObject(node);
    // A valid node that is not a DAG node is still attached, but the status becomes
    // kInvalidParameter.
    if (s && !node.hasFn(MFn::kDagNode))
        s = MS::kInvalidParameter;
    if (status)
        *status = s;
}

// Only the path's node is kept, so the function set holds no path of its own. Paths are rebuilt
// from the node by makeDagPath.
MFnDagNode::MFnDagNode(const MDagPath& path, MStatus* status) : MFnDagNode(path.node(), status) {}

MString MFnDagNode::fullPathName(MStatus* status) const {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    return report(status, n != nullptr, n ? hostsim::toMString(n->fullPathName()) : MString());
}

MString MFnDagNode::partialPathName(MStatus* status) const {
    return hostsim::makeDagPath(hostsim::attachedObject(*this)).partialPathName(status);
}

MStatus MFnDagNode::getPath(MDagPath& path) const {
    if (!nodeOf(hostsim::attachedObject(*this)))
        return MS::kFailure;
    path = hostsim::makeDagPath(hostsim::attachedObject(*this));
    return MS::kSuccess;
}

MDagPath MFnDagNode::dagPath(MStatus* status) const {
    // The path is built even when the node is gone; only the status says it is unusable.
    return report(status, nodeOf(hostsim::attachedObject(*this)) != nullptr,
                  hostsim::makeDagPath(hostsim::attachedObject(*this)));
}

unsigned int MFnDagNode::parentCount(MStatus* status) const {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    // A node here has at most one parent, so the count is 1 with a parent and 0 otherwise.
    return report(status, n != nullptr, n && n->parent() ? 1u : 0u);
}

MObject MFnDagNode::parent(unsigned int index, MStatus* status) const {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    // Any index other than 0 gives a null object and kFailure.
    NodePtr p = n && index == 0 ? n->parent() : nullptr;
    return report(status, p != nullptr, p ? hostsim::toMObject(p) : MObject());
}

unsigned int MFnDagNode::childCount(MStatus* status) const {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    return report(status, n != nullptr, n ? static_cast<unsigned int>(n->children().size()) : 0u);
}

MObject MFnDagNode::child(unsigned int index, MStatus* status) const {
    NodePtr n = nodeOf(hostsim::attachedObject(*this));
    // An absent node gives an empty list, so the bounds check below also covers it and reports
    // kFailure.
    auto kids = n ? n->children() : std::vector<NodePtr>();
    bool ok = index < kids.size();
    return report(status, ok, ok ? hostsim::toMObject(kids[index]) : MObject());
}
