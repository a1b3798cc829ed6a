#include <MDagPath.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/dg/Scene.h>

using hostsim::Node;
using hostsim::NodePtr;

namespace {
NodePtr nodeOf(const MObject& object) {
    NodePtr node = hostsim::liveNode(hostsim::hostObject(object));
    return node && node->spec().dag ? node : nullptr;
}
} // namespace

MStatus MDagPath::getAPathTo(const MObject& node, MDagPath& path) {
    if (!nodeOf(node))
        return MS::kInvalidParameter;
    path = hostsim::makeDagPath(node);
    return MS::kSuccess;
}

bool MDagPath::isValid(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return nodeOf(node_) != nullptr;
}

MString MDagPath::fullPathName(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    if (status)
        *status = n ? MS::kSuccess : MS::kFailure;
    return n ? hostsim::toMString(n->fullPathName()) : MString();
}

MString MDagPath::partialPathName(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    if (status)
        *status = n ? MS::kSuccess : MS::kFailure;
    return n ? hostsim::toMString(hostsim::Scene::instance().partialPathName(n)) : MString();
}

MObject MDagPath::node(MStatus* status) const {
    if (status)
        *status = nodeOf(node_) ? MS::kSuccess : MS::kFailure;
    return node_;
}

MObject MDagPath::transform(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    while (n && !n->isA(MFn::kTransform))
        n = n->parent();
    if (status)
        *status = n ? MS::kSuccess : MS::kFailure;
    return n ? hostsim::toMObject(n) : MObject();
}

unsigned int MDagPath::length(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    if (status)
        *status = n ? MS::kSuccess : MS::kFailure;
    unsigned int len = 0;
    for (; n; n = n->parent())
        ++len;
    return len;
}

unsigned int MDagPath::childCount(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    if (status)
        *status = n ? MS::kSuccess : MS::kFailure;
    return n ? static_cast<unsigned int>(n->children().size()) : 0;
}

MObject MDagPath::child(unsigned int index, MStatus* status) const {
    NodePtr n = nodeOf(node_);
    auto kids = n ? n->children() : std::vector<NodePtr>();
    bool ok = index < kids.size();
    if (status)
        *status = ok ? MS::kSuccess : MS::kFailure;
    return ok ? hostsim::toMObject(kids[index]) : MObject();
}

MStatus MDagPath::push(const MObject& child) {
    NodePtr n = nodeOf(node_), c = nodeOf(child);
    if (!n || !c || c->parent() != n)
        return MS::kInvalidParameter;
    node_ = child;
    return MS::kSuccess;
}

MStatus MDagPath::pop(unsigned int count) {
    NodePtr n = nodeOf(node_);
    for (unsigned int i = 0; i < count && n; ++i)
        n = n->parent();
    if (!n)
        return MS::kFailure;
    node_ = hostsim::toMObject(n);
    return MS::kSuccess;
}

MStatus MDagPath::extendToShape() {
    NodePtr n = nodeOf(node_);
    if (!n)
        return MS::kFailure;
    if (n->isA(MFn::kShape))
        return MS::kSuccess;
    NodePtr shape;
    for (const auto& c : n->children())
        if (c->isA(MFn::kShape)) {
            if (shape)
                return MS::kFailure; // more than one shape below
            shape = c;
        }
    if (!shape)
        return MS::kFailure;
    node_ = hostsim::toMObject(shape);
    return MS::kSuccess;
}

bool MDagPath::hasFn(MFn::Type type, MStatus* status) const {
    if (status)
        *status = nodeOf(node_) ? MS::kSuccess : MS::kFailure;
    return node_.hasFn(type);
}

MFn::Type MDagPath::apiType(MStatus* status) const {
    if (status)
        *status = nodeOf(node_) ? MS::kSuccess : MS::kFailure;
    return node_.apiType();
}

bool MDagPath::operator==(const MDagPath& other) const {
    return nodeOf(node_) && node_ == other.node_;
}
