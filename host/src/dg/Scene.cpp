// The scene graph: nodes, attribute values by plug path, connections, and the statements that
// rebuild it from a saved scene file.
#include <hostsim/dg/Scene.h>

#include "dg/AttributeBuilders.h"

#include <algorithm>
#include <cctype>
#include <numbers>

namespace hostsim {

namespace {

// One dot-separated part of an attribute path; index stays -1 when the part has no [n] suffix.
struct PathElement {
    std::string name;
    int index = -1;
};

// Splits "tg[2].tw" into {tg, 2} and {tw, -1}. Any empty part fails, so an empty path, "a..b",
// ".a" and "a." all return false.
bool splitPath(const std::string& path, std::vector<PathElement>& out) {
    out.clear();
    std::size_t start = 0;
    // Using <= lets a trailing dot yield one more, empty, part, which is rejected below.
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty())
            return false;
        PathElement e;
        auto bracket = part.find('[');
        if (bracket != std::string::npos) {
            // Needs ']' as the last character and at least one character between the brackets: for
            // "b[]" bracket + 2 is 3, which is more than 2, so it fails, while "b[2]" passes.
            if (part.back() != ']' || bracket + 2 > part.size() - 1)
                return false;
            std::string idx = part.substr(bracket + 1, part.size() - bracket - 2);
            // Digits only and at most nine of them, so the largest index, 999999999, still fits in
            // an int for stoi.
            if (idx.empty() || !std::all_of(idx.begin(), idx.end(), ::isdigit) || idx.size() > 9)
                return false;
            e.index = std::stoi(idx);
            part = part.substr(0, bracket);
        }
        e.name = part;
        out.push_back(e);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return !out.empty();
}

// Looks only at this one level, matching the long or the short name; the first match in
// declaration order wins.
const AttributeSpec* childNamed(const std::vector<AttributeSpec>& attrs, const std::string& name) {
    for (const auto& a : attrs)
        if (a.longName == name || a.shortName == name)
            return &a;
    return nullptr;
}

// The chain of attributes from the top down to one named attribute that may sit inside
// compounds that are not arrays ("tx" lies in "translate").
bool findNested(const std::vector<AttributeSpec>& attrs, const std::string& name,
                std::vector<const AttributeSpec*>& chain) {
    // Checks each attribute before descending into it, so a direct match at this level wins over a
    // nested one. Array compounds are skipped because their children need an index. On a failed
    // descent pop_back restores the chain, so on true it runs from the top compound to the match.
    for (const auto& a : attrs) {
        if (a.longName == name || a.shortName == name) {
            chain.push_back(&a);
            return true;
        }
        if (a.kind == AttrKind::Compound && !a.array) {
            chain.push_back(&a);
            if (findNested(a.children, name, chain))
                return true;
            chain.pop_back();
        }
    }
    return false;
}

// An explicit default wins; otherwise the kind's zero. A Matrix is the 4x4 identity (ones at 0, 5,
// 10 and 15), and Message and Compound have none.
Value defaultOf(const AttributeSpec& a) {
    if (!a.defaultValue.isNone())
        return a.defaultValue;
    switch (a.kind) {
    case AttrKind::Int:
    case AttrKind::Bool:
    case AttrKind::Enum:
        return Value::ofInt(0);
    case AttrKind::String:
        return Value::ofString("");
    case AttrKind::Matrix:
        return Value::ofFloatArray({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    case AttrKind::Message:
    case AttrKind::Compound:
        return Value();
    default:
        return Value::ofFloat(0);
    }
}

// Coerces a value to the type stored for the kind: Bool becomes 0 or 1 by truthiness, and
// Distance, Angle, Double and the other number kinds become a float.
Value convertTo(const AttributeSpec& a, const Value& v) {
    switch (a.kind) {
    case AttrKind::Int:
    case AttrKind::Enum:
        return Value::ofInt(v.asInt());
    case AttrKind::Bool:
        return Value::ofInt(v.truthy() ? 1 : 0);
    case AttrKind::String:
        return Value::ofString(v.asString());
    case AttrKind::Matrix:
        return Value::ofFloatArray(v.asFloatArray());
    default:
        return Value::ofFloat(v.asFloat());
    }
}

} // namespace

// Null for objects that are not Nodes and for nodes that remove or clearScene has marked not
// alive.
NodePtr liveNode(const ObjectHandle& object) {
    auto node = std::dynamic_pointer_cast<Node>(object);
    return node && node->alive() ? node : nullptr;
}

// Wraps the text in double quotes and escapes quote, backslash, newline, carriage return and tab;
// a"b becomes "a\"b". Other characters are copied as they are.
std::string quoteText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Every node is its own type, base, named object and dependency node. Other types come from the
// spec's isA list, which registerType extends with the base type's chain.
bool Node::isA(MFn::Type t) const {
    if (t == spec_->type || t == MFn::kBase || t == MFn::kNamedObject || t == MFn::kDependencyNode)
        return true;
    return std::find(spec_->isA.begin(), spec_->isA.end(), t) != spec_->isA.end();
}

// Children are held weakly; entries whose node has expired are skipped.
std::vector<NodePtr> Node::children() const {
    std::vector<NodePtr> r;
    for (const auto& w : children_)
        if (auto c = w.lock())
            r.push_back(c);
    return r;
}

// A non-DAG node is just its name; a DAG node prepends each ancestor, e.g. "|arm|elbow".
std::string Node::fullPathName() const {
    if (!spec_->dag)
        return name_;
    std::string path = "|" + name_;
    for (NodePtr p = parent(); p; p = p->parent())
        path = "|" + p->name_ + path;
    return path;
}

// Walks the path level by level with direct children only, without the nested shortcut of
// resolvePlug. Indices are ignored, so "tg[0].tw" yields tw's spec.
const AttributeSpec* Node::attribute(const std::string& path) const {
    std::vector<PathElement> elements;
    if (!splitPath(path, elements))
        return nullptr;
    const std::vector<AttributeSpec>* level = &spec_->attributes;
    const AttributeSpec* a = nullptr;
    for (const auto& e : elements) {
        a = childNamed(*level, e.name);
        if (!a)
            return nullptr;
        level = &a->children;
    }
    return a;
}

// Stored values are keyed by the exact path string; an unset plug reads its attribute's default,
// and an unknown path reads none.
Value Node::value(const std::string& path) const {
    auto it = values_.find(path);
    if (it != values_.end())
        return it->second;
    const AttributeSpec* a = attribute(path);
    return a ? defaultOf(*a) : Value();
}

// Allocated once and never destroyed.
Scene& Scene::instance() {
    static Scene* scene = new Scene; // lives for the whole process, like the host
    return *scene;
}

// transform is registered before joint because registerType can only copy attributes from a base
// type that is already registered.
Scene::Scene() {
    NodeTypeSpec transform;
    transform.name = "transform";
    transform.type = MFn::kTransform;
    transform.isA = {MFn::kDagNode};
    transform.dag = true;
    // Scale children default to 1 and visibility to 1; translate and rotate default to 0.
    transform.attributes = {compound3("translate", "t", AttrKind::Distance, 0),
                            compound3("rotate", "r", AttrKind::Angle, 0),
                            compound3("scale", "s", AttrKind::Double, 1),
                            simpleAttribute("visibility", "v", AttrKind::Bool, Value::ofInt(1)),
                            simpleAttribute("rotateOrder", "ro", AttrKind::Enum),
                            simpleAttribute("parentMatrix", "pm", AttrKind::Matrix),
                            simpleAttribute("parentInverseMatrix", "pim", AttrKind::Matrix),
                            simpleAttribute("worldMatrix", "wm", AttrKind::Matrix)};
    registerType(transform);

    NodeTypeSpec joint;
    joint.name = "joint";
    joint.type = MFn::kJoint;
    joint.inherits = "transform";
    joint.attributes = {compound3("jointOrient", "jo", AttrKind::Angle, 0)};
    registerType(joint);
}

// Base attributes come first, then the type's own. isA gains the base type and the base's chain,
// so joint is kTransform and kDagNode. dag and make are inherited. If the base is not registered,
// the spec is stored without any inherited parts.
void Scene::registerType(NodeTypeSpec spec) {
    if (!spec.inherits.empty()) {
        if (const NodeTypeSpec* base = typeSpec(spec.inherits)) {
            std::vector<AttributeSpec> attrs = base->attributes;
            attrs.insert(attrs.end(), spec.attributes.begin(), spec.attributes.end());
            spec.attributes = std::move(attrs);
            spec.isA.push_back(base->type);
            spec.isA.insert(spec.isA.end(), base->isA.begin(), base->isA.end());
            spec.dag = spec.dag || base->dag;
            if (!spec.make)
                spec.make = base->make;
        }
    }
    // The name is copied first because spec is moved into the map on the next line.
    std::string name = spec.name;
    types_[name] = std::move(spec);
}

const NodeTypeSpec* Scene::typeSpec(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

// A node never clashes with itself (self). A non-DAG name clashes with any node of that name. A
// DAG name clashes with non-DAG nodes and with DAG nodes under the same parent, so two "elbow"
// joints under different parents may coexist.
bool Scene::nameTaken(const std::string& name, const NodePtr& parent, bool dag,
                      const NodePtr& self) const {
    auto bucket = nodesByName_.find(name);
    if (bucket == nodesByName_.end())
        return false;
    for (const auto& n : bucket->second) {
        if (n == self)
            continue;
        if (!dag || !n->spec_->dag || n->parent() == parent)
            return true;
    }
    return false;
}

// Strips trailing digits, then tries 1, 2, ... and takes the first free one. If "joint1" is taken,
// the base is "joint", "joint1" clashes again, and the result is "joint2".
std::string Scene::uniqueName(const std::string& wanted, const NodePtr& parent, bool dag,
                              const NodePtr& self) const {
    if (!nameTaken(wanted, parent, dag, self))
        return wanted;
    std::string base = wanted;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back())))
        base.pop_back();
    for (int n = 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!nameTaken(candidate, parent, dag, self))
            return candidate;
    }
}

namespace {
// A name must be non-empty, must not start with a digit, and may hold only letters, digits, '_'
// and ':'. Since dots are excluded, resolvePlug can split a plug at its first dot.
bool validName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'))
            return false;
    return true;
}
} // namespace

// An empty name becomes the type name plus "1" and is then made unique, so a second unnamed
// transform is "transform2". A parent is allowed only when both the type and the parent are DAG.
NodePtr Scene::createNode(const std::string& typeName, const std::string& name,
                          const NodePtr& parent, std::string* error) {
    const NodeTypeSpec* spec = typeSpec(typeName);
    if (!spec) {
        if (error)
            *error = "Unknown node type \"" + typeName + "\".";
        return nullptr;
    }
    if (!name.empty() && !validName(name)) {
        if (error)
            *error = "\"" + name + "\" is not a valid node name.";
        return nullptr;
    }
    if (parent && (!spec->dag || !parent->spec().dag)) {
        if (error)
            *error = "Only DAG nodes can have a parent.";
        return nullptr;
    }
    // A type's make lets it create a Node subclass; otherwise a plain Node is made.
    NodePtr node = spec->make ? spec->make() : std::make_shared<Node>();
    node->spec_ = spec;
    // No self is passed because the new node is not in the name index yet.
    node->name_ = uniqueName(name.empty() ? typeName + "1" : name, parent, spec->dag);
    // created_ gives each node a creation number; it keys nodes_ and orders the name buckets.
    node->created_ = ++created_;
    indexName(node);
    if (parent) {
        node->parent_ = parent;
        parent->children_.push_back(node);
    }
    nodes_.emplace(node->created_, node);
    // The listener list is copied so that a listener may add or remove listeners during the loop.
    for (auto& listener : std::vector(nodeAdded))
        listener(node);
    return node;
}

namespace {
// Whether a full DAG path is the path asked for, or ends in it after a "|".
bool pathNames(const std::string& full, const std::string& path) {
    // "b|c" names "|a|b|c" because the character before the suffix is '|', but "c" does not name
    // "|a|bc". A path starting with '|' must equal the full path.
    return full == path || (path[0] != '|' && full.size() > path.size() &&
                            full.compare(full.size() - path.size(), path.size(), path) == 0 &&
                            full[full.size() - path.size() - 1] == '|');
}
} // namespace

// All nodes the name or partial path could mean, found through the bucket of its last name, in
// creation order.
std::vector<NodePtr> Scene::matches(const std::string& name) const {
    std::vector<NodePtr> found;
    if (name.empty())
        return found;
    // A path ends in the node's own name: only the nodes of that name can match it.
    std::size_t bar = name.rfind('|');
    auto bucket = nodesByName_.find(bar == std::string::npos ? name : name.substr(bar + 1));
    if (bucket == nodesByName_.end())
        return found;
    for (const auto& n : bucket->second)
        if (bar == std::string::npos || pathNames(n->fullPathName(), name))
            found.push_back(n);
    return found;
}

// Returns a node only when exactly one matches; none and several both give null, and notFound
// tells the two apart.
NodePtr Scene::find(const std::string& name) const {
    if (name.empty())
        return nullptr;
    std::size_t bar = name.rfind('|');
    auto bucket = nodesByName_.find(bar == std::string::npos ? name : name.substr(bar + 1));
    if (bucket == nodesByName_.end())
        return nullptr;
    if (bar == std::string::npos)
        return bucket->second.size() == 1 ? bucket->second.front() : nullptr;
    NodePtr found;
    for (const auto& n : bucket->second)
        if (pathNames(n->fullPathName(), name)) {
            if (found)
                return nullptr; // more than one
            found = n;
        }
    return found;
}

std::string Scene::notFound(const std::string& name) const {
    if (matches(name).empty())
        return "No object matches name: " + name;
    return "More than one object matches name: " + name;
}

// Prepends ancestors one at a time until find resolves the path to this node. With "|a|c" and
// "|b|c", "c" is ambiguous, so the result is "a|c". If no partial path is unique, the full path is
// returned.
std::string Scene::partialPathName(const NodePtr& node) const {
    if (!node->spec_->dag)
        return node->name_;
    std::string path = node->name_;
    for (NodePtr above = node->parent(); find(path) != node; above = above->parent()) {
        if (!above)
            return node->fullPathName();
        path = above->name_ + "|" + path;
    }
    return path;
}

void Scene::indexName(const NodePtr& node) {
    // upper_bound on created_ keeps each bucket in creation order, which matches and find rely on.
    auto& bucket = nodesByName_[node->name_];
    auto at = std::upper_bound(
        bucket.begin(), bucket.end(), node->created_,
        [](unsigned long long created, const NodePtr& n) { return created < n->created_; });
    bucket.insert(at, node);
}

void Scene::unindexName(const NodePtr& node) {
    auto bucket = nodesByName_.find(node->name_);
    if (bucket == nodesByName_.end())
        return;
    auto& nodes = bucket->second;
    nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
    // An emptied bucket is erased, so a lookup of that name misses instead of finding an empty
    // list.
    if (nodes.empty())
        nodesByName_.erase(bucket);
}

// Finds the entry by order, which is unique per connection, at both ends. For a connection from a
// node to itself, the second pass finds nothing left and continues.
void Scene::unindexConnection(const Connection& connection) {
    for (const Node* n : {connection.source.node.get(), connection.destination.node.get()}) {
        auto list = connectionsByNode_.find(n);
        if (list == connectionsByNode_.end())
            continue;
        auto& kept = list->second;
        auto it = std::find_if(kept.begin(), kept.end(),
                               [&](const Connection& c) { return c.order == connection.order; });
        if (it != kept.end())
            kept.erase(it);
        if (kept.empty())
            connectionsByNode_.erase(list);
    }
}

const std::vector<Connection>& Scene::connectionsOf(const NodePtr& node) const {
    // A static empty list, so the returned reference stays valid for nodes without connections.
    static const std::vector<Connection> none;
    auto list = connectionsByNode_.find(node.get());
    return list == connectionsByNode_.end() ? none : list->second;
}

// Renaming to the current name succeeds without events. Otherwise the name is made unique with the
// node itself excluded, so "a" renamed to a taken "b" becomes "b1". The node is reindexed under
// the new name, and listeners get the old name.
bool Scene::rename(const NodePtr& node, const std::string& newName, std::string* error) {
    if (!validName(newName)) {
        if (error)
            *error = "\"" + newName + "\" is not a valid node name.";
        return false;
    }
    if (newName == node->name_)
        return true;
    std::string oldName = node->name_;
    std::string unique = uniqueName(newName, node->parent(), node->spec_->dag, node);
    unindexName(node);
    node->name_ = unique;
    indexName(node);
    for (auto& listener : std::vector(nodeRenamed))
        listener(node, oldName);
    return true;
}

// Removal is depth-first, children first. The about-to-be-removed listeners run while the node's
// connections still exist.
void Scene::remove(const NodePtr& node) {
    if (!node || !node->alive_)
        return;
    for (const auto& child : node->children())
        remove(child);
    for (auto& listener : std::vector(nodeAboutToBeRemoved))
        listener(node);
    // The node's own connections, in connection order, from its index: each other end hears
    // of the disconnection, then the connections go from the scene and from both ends' index.
    if (auto own = connectionsByNode_.find(node.get()); own != connectionsByNode_.end()) {
        // Copied because the erases below change the index being read. The other end hears a
        // disconnect with no peer; a connection from a node to itself sends no event.
        const std::vector<Connection> gone = own->second;
        for (const auto& c : gone) {
            const PlugRef& other = c.source.node == node ? c.destination : c.source;
            if (other.node != node)
                for (auto& l : std::vector(attributeChanged))
                    l(other, "disconnect", nullptr);
        }
        // The node's own entry goes first, so unindexConnection only has to clean up the other
        // end.
        connectionsByNode_.erase(node.get());
        for (const auto& c : gone) {
            connections_.erase(c.order);
            unindexConnection(c);
        }
    }
    unindexName(node);
    node->alive_ = false;
    if (NodePtr p = node->parent()) {
        auto& siblings = p->children_;
        siblings.erase(
            std::remove_if(siblings.begin(), siblings.end(),
                           [&](const std::weak_ptr<Node>& w) { return w.lock() == node; }),
            siblings.end());
    }
    nodes_.erase(node->created_);
}

// The text is split at its first dot into node and attribute path. The first element may name a
// nested attribute, and later ones must be direct children. The stored path uses long names, so
// "pCube.tx" resolves to "translate.translateX".
bool Scene::resolvePlug(const std::string& text, PlugRef& plug, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0)
        return fail("\"" + text + "\" is not a plug (node.attribute).");
    NodePtr node = find(text.substr(0, dot));
    if (!node)
        return fail(notFound(text.substr(0, dot)));
    std::vector<PathElement> elements;
    if (!splitPath(text.substr(dot + 1), elements))
        return fail("Invalid attribute path: " + text);
    std::string path;
    const std::vector<AttributeSpec>* level = &node->spec().attributes;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        std::vector<const AttributeSpec*> chain;
        if (i == 0) {
            if (!findNested(*level, e.name, chain))
                return fail("No attribute '" + e.name + "' on " + node->name_ + ".");
        } else {
            const AttributeSpec* a = childNamed(*level, e.name);
            if (!a)
                return fail("No attribute '" + e.name + "' on " + node->name_ + ".");
            chain.push_back(a);
        }
        for (std::size_t k = 0; k < chain.size(); ++k) {
            if (!path.empty())
                path += '.';
            path += chain[k]->longName;
            bool last = k + 1 == chain.size();
            // An index belongs to the attribute the element names, so it goes after the last link
            // of the chain, not on the compounds above it.
            if (last && e.index >= 0) {
                if (!chain[k]->array)
                    return fail("'" + e.name + "' is not an array attribute.");
                path += "[" + std::to_string(e.index) + "]";
            }
        }
        level = &chain.back()->children;
    }
    plug.node = node;
    plug.path = path;
    return true;
}

std::string Scene::shortPath(const NodePtr& node, const std::string& path) const {
    return displayPath(node, path, false);
}

// Turns a stored path back into short or long names, leaving out parents that carry no index:
// "translate.translateX" becomes "tx". An unknown path comes back as it was.
std::string Scene::displayPath(const NodePtr& node, const std::string& path, bool longNames) const {
    std::vector<PathElement> elements;
    if (!node || !splitPath(path, elements))
        return path;
    std::string out;
    const std::vector<AttributeSpec>* level = &node->spec().attributes;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        const AttributeSpec* a = childNamed(*level, e.name);
        if (!a)
            return path;
        level = &a->children;
        // A parent is named only where it carries an index: "tx", but "tg[0].tw".
        if (i + 1 < elements.size() && e.index < 0)
            continue;
        if (!out.empty())
            out += '.';
        out += longNames ? a->longName : a->shortName;
        if (e.index >= 0)
            out += "[" + std::to_string(e.index) + "]";
    }
    return out;
}

Value Scene::getValue(const PlugRef& plug) const {
    const AttributeSpec* a = plug.node ? plug.node->attribute(plug.path) : nullptr;
    if (!a)
        return Value();
    // A compound reads as a float array of its children, each stored or default, so an untouched
    // scale reads [1, 1, 1].
    if (a->kind == AttrKind::Compound) {
        std::vector<double> r;
        for (const auto& c : a->children)
            r.push_back(plug.node->value(plug.path + "." + c.longName).asFloat());
        return Value::ofFloatArray(r);
    }
    return plug.node->value(plug.path);
}

bool Scene::setValue(const PlugRef& plug, const Value& v, std::string* error) {
    const AttributeSpec* a = plug.node ? plug.node->attribute(plug.path) : nullptr;
    if (!a) {
        if (error)
            *error = "No such attribute.";
        return false;
    }
    // An array attribute is set only element by element; its path must end with an index.
    if (a->array && plug.path.back() != ']') {
        if (error)
            *error = "An array attribute needs an index.";
        return false;
    }
    if (a->kind == AttrKind::Message) {
        if (error)
            *error = "A message attribute has no value.";
        return false;
    }
    // A compound is set child by child, each firing its own "set" event. At the first failure it
    // stops, and the children already set keep their new values.
    if (a->kind == AttrKind::Compound) {
        std::vector<double> values = v.asFloatArray();
        if (values.size() != a->children.size()) {
            if (error)
                *error = "Expected " + std::to_string(a->children.size()) + " values.";
            return false;
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!setValue({plug.node, plug.path + "." + a->children[i].longName},
                          Value::ofFloat(values[i]), error))
                return false;
        return true;
    }
    // The value is stored converted to the attribute's kind; a true Bool is stored as 1.
    plug.node->values_[plug.path] = convertTo(*a, v);
    for (auto& l : std::vector(attributeChanged))
        l(plug, "set", nullptr);
    return true;
}

// A destination takes only one source. The connection is indexed under both nodes, or once when
// both plugs are on the same node. The destination's listeners hear of it before the source's.
bool Scene::connect(const PlugRef& source, const PlugRef& destination, std::string* error) {
    if (!source.node || !destination.node || !source.node->attribute(source.path) ||
        !destination.node->attribute(destination.path)) {
        if (error)
            *error = "No such attribute.";
        return false;
    }
    if (!sourcesOf(destination).empty()) {
        if (error)
            *error = "The destination is already connected.";
        return false;
    }
    Connection made{source, destination, ++connected_};
    connections_.emplace(made.order, made);
    connectionsByNode_[source.node.get()].push_back(made);
    if (destination.node != source.node)
        connectionsByNode_[destination.node.get()].push_back(made);
    for (auto& l : std::vector(attributeChanged))
        l(destination, "connect", &source);
    for (auto& l : std::vector(attributeChanged))
        l(source, "connect", &destination);
    return true;
}

bool Scene::disconnect(const PlugRef& source, const PlugRef& destination) {
    // Both ends are indexed, so searching the source node's list is enough; both plugs must match
    // exactly.
    const auto& own = connectionsOf(source.node);
    auto it = std::find_if(own.begin(), own.end(), [&](const Connection& c) {
        return c.source == source && c.destination == destination;
    });
    if (it == own.end())
        return false;
    Connection gone = *it;
    connections_.erase(gone.order);
    unindexConnection(gone);
    for (auto& l : std::vector(attributeChanged))
        l(destination, "disconnect", &source);
    for (auto& l : std::vector(attributeChanged))
        l(source, "disconnect", &destination);
    return true;
}

std::vector<NodePtr> Scene::nodes() const {
    std::vector<NodePtr> all;
    all.reserve(nodes_.size());
    for (const auto& [created, n] : nodes_)
        all.push_back(n);
    return all;
}

std::vector<Connection> Scene::connections() const {
    std::vector<Connection> all;
    all.reserve(connections_.size());
    for (const auto& [order, c] : connections_)
        all.push_back(c);
    return all;
}

std::vector<PlugRef> Scene::sourcesOf(const PlugRef& destination) const {
    std::vector<PlugRef> r;
    for (const auto& c : connectionsOf(destination.node))
        if (c.destination == destination)
            r.push_back(c.source);
    return r;
}

std::vector<PlugRef> Scene::destinationsOf(const PlugRef& source) const {
    std::vector<PlugRef> r;
    for (const auto& c : connectionsOf(source.node))
        if (c.source == source)
            r.push_back(c.destination);
    return r;
}

// Marks every node dead so that held NodePtrs fail liveNode, then drops all indexes. No listeners
// run, and types and the created_ and connected_ counters are kept.
void Scene::clearScene() {
    for (auto& [created, n] : nodes_)
        n->alive_ = false;
    nodes_.clear();
    connections_.clear();
    nodesByName_.clear();
    connectionsByNode_.clear();
}

namespace {
// Whether a plug holds angles: an angle attribute or a compound of them (a rotation).
bool holdsAngles(const AttributeSpec* a) {
    // True for an angle attribute, or for a non-empty compound whose children are all angles, such
    // as rotate.
    if (a && a->kind == AttrKind::Compound)
        return !a->children.empty() &&
               std::all_of(a->children.begin(), a->children.end(),
                           [](const AttributeSpec& c) { return c.kind == AttrKind::Angle; });
    return a && a->kind == AttrKind::Angle;
}

// Angles are kept in radians; the file's setAttr statements give them in degrees, the angle
// unit of the new scene the file is read into, as setAttr takes them in the user's unit.
Value fileValue(const Node& node, const std::string& path, Value v) {
    if (!holdsAngles(node.attribute(path)))
        return v;
    // Converts stored radians to degrees: 1.5708 becomes about 90. An array value is scaled
    // element by element.
    constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
    if (v.isNumber())
        return Value::ofFloat(v.asFloat() * degreesPerRadian);
    for (double& d : v.floats())
        d *= degreesPerRadian;
    return v;
}
} // namespace

// Writes each node as createNode with its name and its parent's full path, then a setAttr for each
// stored value only, so defaults are not written. Strings are written with -type "string",
// followed by writeExtra.
void Scene::writeScene(std::string& script) const {
    for (const auto& [created, n] : nodes_) {
        script += "createNode " + quoteText(n->typeName()) + " -name " + quoteText(n->name());
        if (NodePtr p = n->parent())
            script += " -parent " + quoteText(p->fullPathName());
        script += ";\n";
        for (const auto& [path, v] : n->values()) {
            std::string plug = quoteText(n->fullPathName() + "." + path);
            if (v.type() == Value::Type::String)
                script +=
                    "setAttr -type \"string\" " + plug + " " + quoteText(v.asString()) + ";\n";
            else
                script += "setAttr " + plug + " " + fileValue(*n, path, v).display() + ";\n";
        }
        n->writeExtra(script);
    }
    // Connections are written after all nodes, so both ends exist when connectAttr runs; plugs use
    // the full path and the stored long-name path.
    for (const auto& [order, c] : connections_)
        script += "connectAttr " + quoteText(c.source.node->fullPathName() + "." + c.source.path) +
                  " " + quoteText(c.destination.node->fullPathName() + "." + c.destination.path) +
                  ";\n";
}

} // namespace hostsim
