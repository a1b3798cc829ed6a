/*
 * A plug is a node handle plus an attribute path text such as points[2].x, and most queries look
 * the node up again, failing once it is gone from the scene. Structure comes from the path text: a
 * trailing ']' marks an element, parent drops the last dotted part, and child and
 * elementByLogicalIndex append to the text. Attribute details come from the node, while values,
 * connections and display names go through the Scene. The getValue overloads do the reading, and
 * the as* methods wrap them, trading the status for a default value.
 */
#include <MIntArray.h>
#include <MPlug.h>
#include <MPlugArray.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/dg/Scene.h>

#include <algorithm>
#include <set>

using hostsim::Node;
using hostsim::NodePtr;
using hostsim::Scene;
using hostsim::Value;

namespace {
NodePtr nodeOf(const MObject& object) {
    return hostsim::liveNode(hostsim::hostObject(object));
}
void set(MStatus* status, bool ok) {
    if (status)
        *status = ok ? MS::kSuccess : MS::kFailure;
}
} // namespace

// Every element of the path, with short or long names and indices.
static std::string fullPath(const NodePtr& n, const std::string& path, bool longNames) {
    std::string out, prefix;
    std::size_t start = 0;
    while (true) {
        auto dot = path.find('.', start);
        std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        prefix += (prefix.empty() ? "" : ".") + part;
        // Each prefix is shown on its own and only its last part is kept, so every element
        // appears. For points[1].x the prefixes are points[1] and points[1].x, and from the second
        // only the part after its last dot, x, is added.
        std::string shown = Scene::instance().displayPath(n, prefix, longNames);
        auto last = shown.rfind('.');
// GCC 12 at -O3 reports a false -Wrestrict inside std::string for "text" + std::string&&
// (GCC bug 105329); the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        out +=
            (out.empty() ? "" : ".") + (last == std::string::npos ? shown : shown.substr(last + 1));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        if (dot == std::string::npos)
            return out;
        start = dot + 1;
    }
}

MPlug::MPlug(const MObject& node, const std::string& path) : node_(node), path_(path) {}

bool MPlug::isNull(MStatus* status) const {
    set(status, true);
    NodePtr n = nodeOf(node_);
    return !n || !n->attribute(path_);
}

MObject MPlug::node(MStatus* status) const {
    set(status, !node_.isNull());
    return node_;
}

MString MPlug::name(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    set(status, n != nullptr);
    if (!n)
        return MString();
    // name() always uses the scene's short path, whatever the flags of partialName would choose.
    return hostsim::toMString(n->name() + "." + Scene::instance().shortPath(n, path_));
}

MString MPlug::partialName(bool includeNodeName, bool, bool, bool, bool useFullAttributePath,
                           bool useLongNames, MStatus* status) const {
    NodePtr n = nodeOf(node_);
    set(status, n != nullptr);
    if (!n)
        return MString();
    // Only includeNodeName, useFullAttributePath and useLongNames are used; the other flags are
    // ignored.
    std::string path = useFullAttributePath ? fullPath(n, path_, useLongNames)
                                            : Scene::instance().displayPath(n, path_, useLongNames);
    return hostsim::toMString(includeNodeName ? n->name() + "." + path : path);
}

bool MPlug::isArray(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    const auto* a = n ? n->attribute(path_) : nullptr;
    set(status, a != nullptr);
    // points and points[2] share one array attribute, so only the unindexed plug counts as the
    // array, and its elements are not arrays.
    return a && a->array && path_.back() != ']';
}

bool MPlug::isElement(MStatus* status) const {
    set(status, nodeOf(node_) != nullptr);
    // Whether a plug is an element is read from the text alone: points[2].x ends in x and is not
    // an element.
    return !path_.empty() && path_.back() == ']';
}

bool MPlug::isCompound(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    const auto* a = n ? n->attribute(path_) : nullptr;
    set(status, a != nullptr);
    return a && a->kind == hostsim::AttrKind::Compound;
}

unsigned int MPlug::logicalIndex(MStatus* status) const {
    bool ok = isElement();
    set(status, ok);
    if (!ok)
        return 0;
    auto open = path_.rfind('[');
    // stoul reads the digits after the last '[' and stops at ']', so points[12] gives 12.
    return static_cast<unsigned int>(std::stoul(path_.substr(open + 1)));
}

unsigned int MPlug::numChildren(MStatus* status) const {
    NodePtr n = nodeOf(node_);
    const auto* a = n ? n->attribute(path_) : nullptr;
    set(status, a != nullptr);
    return a && a->kind == hostsim::AttrKind::Compound
               ? static_cast<unsigned int>(a->children.size())
               : 0;
}

MPlug MPlug::child(unsigned int index, MStatus* status) const {
    NodePtr n = nodeOf(node_);
    const auto* a = n ? n->attribute(path_) : nullptr;
    bool ok = a && a->kind == hostsim::AttrKind::Compound && index < a->children.size() &&
              !(a->array && path_.back() != ']');
    set(status, ok);
    return ok ? MPlug(node_, path_ + "." + a->children[index].longName) : MPlug();
}

MPlug MPlug::parent(MStatus* status) const {
    auto dot = path_.rfind('.');
    set(status, dot != std::string::npos);
    // Only a dotted path has a parent, so points[0].x gives points[0]. points[0] itself has no dot
    // and reports failure instead of returning points.
    return dot == std::string::npos ? MPlug() : MPlug(node_, path_.substr(0, dot));
}

MPlug MPlug::elementByLogicalIndex(unsigned int index, MStatus* status) const {
    bool ok = isArray();
    set(status, ok);
    // The index is appended without checking that such an element holds a value or a connection.
    return ok ? MPlug(node_, path_ + "[" + std::to_string(index) + "]") : MPlug();
}

unsigned int MPlug::getExistingArrayAttributeIndices(MIntArray& indices, MStatus* status) {
    indices.clear();
    NodePtr n = nodeOf(node_);
    bool ok = n && isArray();
    set(status, ok);
    if (!ok)
        return 0;
    std::set<int> found;
    // The '[' in the prefix keeps a sibling such as weightsX from matching weights.
    std::string prefix = path_ + "[";
    auto take = [&](const std::string& p) {
        if (p.compare(0, prefix.size(), prefix) != 0)
            return;
        auto close = p.find(']', prefix.size());
        if (close != std::string::npos)
            found.insert(std::stoi(p.substr(prefix.size(), close - prefix.size())));
    };
    for (const auto& [p, v] : n->values())
        take(p);
    for (const auto& c : Scene::instance().connectionsOf(n)) {
        if (c.source.node == n)
            take(c.source.path);
        if (c.destination.node == n)
            take(c.destination.path);
    }
    for (int i : found)
        indices.append(i);
    return indices.length();
}

bool MPlug::connectedTo(MPlugArray& plugs, bool asDestination, bool asSource,
                        MStatus* status) const {
    plugs.clear();
    NodePtr n = nodeOf(node_);
    set(status, n != nullptr);
    if (!n)
        return false;
    hostsim::PlugRef self{n, path_};
    // As a destination the plug is fed by its sources; as a source it feeds its destinations. Both
    // lists are appended when both flags are set.
    if (asDestination)
        for (const auto& p : Scene::instance().sourcesOf(self))
            plugs.append(MPlug(hostsim::toMObject(p.node), p.path));
    if (asSource)
        for (const auto& p : Scene::instance().destinationsOf(self))
            plugs.append(MPlug(hostsim::toMObject(p.node), p.path));
    return plugs.length() > 0;
}

bool MPlug::isConnected(MStatus* status) const {
    MPlugArray plugs;
    return connectedTo(plugs, true, true, status);
}

namespace {
bool read(const MObject& node, const std::string& path, Value& v) {
    NodePtr n = nodeOf(node);
    // Reading requires an attribute the node declares, and a None value from the scene also counts
    // as failure.
    if (!n || !n->attribute(path))
        return false;
    v = Scene::instance().getValue({n, path});
    return !v.isNone();
}
MStatus write(const MObject& node, const std::string& path, const Value& v) {
    // Writing checks only the node; whether the path can be set is left to Scene::setValue.
    NodePtr n = nodeOf(node);
    if (!n)
        return MS::kFailure;
    return Scene::instance().setValue({n, path}, v, nullptr) ? MStatus(MS::kSuccess)
                                                             : MStatus(MS::kFailure);
}
} // namespace

// No getValue overload uses the context argument; values always come from the scene.
MStatus MPlug::getValue(double& value, MDGContext&) const {
    Value v;
    if (!read(node_, path_, v))
        return MS::kFailure;
    value = v.asFloat();
    return MS::kSuccess;
}
MStatus MPlug::getValue(int& value, MDGContext&) const {
    Value v;
    if (!read(node_, path_, v))
        return MS::kFailure;
    value = v.asInt();
    return MS::kSuccess;
}
MStatus MPlug::getValue(bool& value, MDGContext&) const {
    Value v;
    if (!read(node_, path_, v))
        return MS::kFailure;
    // A bool is read through truthy rather than by a numeric conversion.
    value = v.truthy();
    return MS::kSuccess;
}
MStatus MPlug::getValue(MString& value, MDGContext&) const {
    Value v;
    if (!read(node_, path_, v))
        return MS::kFailure;
    value = hostsim::toMString(v.asString());
    return MS::kSuccess;
}
MStatus MPlug::getValue(MAngle& value, MDGContext& ctx) const {
    double v = 0;
    MStatus s = getValue(v, ctx);
    // The stored number is taken as radians.
    if (s)
        value = MAngle(v, MAngle::kRadians);
    return s;
}

namespace {
template <typename T> T valueAs(const MPlug& plug, MDGContext& ctx, MStatus* status) {
    // T is value-initialized, so a failed read returns 0, false or an empty string.
    T v{};
    MStatus s = plug.getValue(v, ctx);
    if (status)
        *status = s;
    return v;
}
} // namespace

double MPlug::asDouble(MDGContext& ctx, MStatus* status) const {
    return valueAs<double>(*this, ctx, status);
}
int MPlug::asInt(MDGContext& ctx, MStatus* status) const {
    return valueAs<int>(*this, ctx, status);
}
bool MPlug::asBool(MDGContext& ctx, MStatus* status) const {
    return valueAs<bool>(*this, ctx, status);
}
MString MPlug::asString(MDGContext& ctx, MStatus* status) const {
    return valueAs<MString>(*this, ctx, status);
}
#if MAYA_API_VERSION >= 201200
MAngle MPlug::asMAngle(MDGContext& ctx, MStatus* status) const {
    return valueAs<MAngle>(*this, ctx, status);
}
#endif
MStatus MPlug::setValue(double value) {
    return write(node_, path_, Value::ofFloat(value));
}
MStatus MPlug::setValue(int value) {
    return write(node_, path_, Value::ofInt(value));
}
MStatus MPlug::setValue(bool value) {
    // A bool is stored as the integer 1 or 0.
    return write(node_, path_, Value::ofInt(value ? 1 : 0));
}

bool MPlug::operator==(const MPlug& other) const {
    // Equality needs the same node and identical path text; no name resolution is done.
    return node_ == other.node_ && path_ == other.path_;
}
bool MPlug::operator!=(const MPlug& other) const {
    return !(*this == other);
}
