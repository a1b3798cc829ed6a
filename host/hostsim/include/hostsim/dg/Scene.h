// The scene: named nodes of registered types, their attribute values and connections. Host
// layers register node types (cameras, animation curves, constraints) and listen to changes.
#pragma once
#include <MFn.h>
#include <hostsim/base/HostObject.h>
#include <hostsim/base/SceneParticipant.h>
#include <hostsim/base/Value.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hostsim {

enum class AttrKind { Double, Distance, Angle, Int, Bool, Enum, String, Matrix, Message, Compound };

struct AttributeSpec {
    std::string longName;
    std::string shortName;
    AttrKind kind = AttrKind::Double;
    bool array = false;
    Value defaultValue;                  // for simple kinds; none means 0 / ""
    std::vector<AttributeSpec> children; // Compound
};

class Node;
using NodePtr = std::shared_ptr<Node>;

struct NodeTypeSpec {
    std::string name;                      // "transform", "camera", ...
    MFn::Type type = MFn::kDependencyNode; // its own type symbol
    std::vector<MFn::Type> isA;            // further types it counts as (kDagNode, kShape, ...)
    bool dag = false;
    std::string inherits; // a type whose attributes it has too
    std::vector<AttributeSpec> attributes;
    std::function<NodePtr()> make; // a Node subclass for types that keep more state
};

// A node of the scene. Attribute values are kept by their plug path with long names, e.g.
// "postScale", "translate.translateX" (stored as "translateX"), "target[1].targetWeight".
class OPENMAYA_EXPORT Node : public HostObject, public std::enable_shared_from_this<Node> {
  public:
    MFn::Type type() const override { return spec_->type; }
    bool isA(MFn::Type t) const override;
    const NodeTypeSpec& spec() const { return *spec_; }
    const std::string& typeName() const { return spec_->name; }
    const std::string& name() const { return name_; }
    bool alive() const { return alive_; }

    NodePtr parent() const { return parent_.lock(); }
    std::vector<NodePtr> children() const;
    std::string fullPathName() const; // "|cam1|cam1Shape" for DAG nodes, the name otherwise

    // The attribute spec at a plug path ("target[0].targetWeight"), or null.
    const AttributeSpec* attribute(const std::string& path) const;
    Value value(const std::string& path) const; // the stored value or the default
    bool hasValue(const std::string& path) const { return values_.count(path) != 0; }
    const std::map<std::string, Value>& values() const { return values_; }
    // Writes a value without checks or messages; Scene::setValue is the checked way.
    void storeValue(const std::string& path, const Value& v) { values_[path] = v; }

    // Extra statements that rebuild what a subclass keeps (keys of a curve), for file -save.
    virtual void writeExtra(std::string&) const {}
    virtual ~Node() = default;

  private:
    friend class Scene;
    const NodeTypeSpec* spec_ = nullptr;
    std::string name_;
    std::weak_ptr<Node> parent_;
    std::vector<std::weak_ptr<Node>> children_;
    std::map<std::string, Value> values_;
    bool alive_ = true;
    unsigned long long created_ = 0; // the scene's creation count: its place among the nodes
};

struct PlugRef {
    NodePtr node;
    std::string path; // long-name plug path without the node
    bool operator==(const PlugRef& o) const { return node == o.node && path == o.path; }
};

struct Connection {
    PlugRef source, destination;
    unsigned long long order = 0; // the scene's connection count when it was made
};

class OPENMAYA_EXPORT Scene : public SceneParticipant {
  public:
    static Scene& instance();

    void registerType(NodeTypeSpec spec);
    const NodeTypeSpec* typeSpec(const std::string& name) const;

    // Creates a node; an empty or taken name gets a unique one ("transform1", "cam2"). A DAG
    // node's name is taken by a sibling under the same parent or by a node outside the DAG;
    // other nodes' names are unique in the scene.
    NodePtr createNode(const std::string& typeName, const std::string& name, const NodePtr& parent,
                       std::string* error);
    // The nodes a name, full DAG path ("|a|camShape") or partial one ("a|camShape") names.
    std::vector<NodePtr> matches(const std::string& name) const;
    // The one node a name or path names; null when there is none or more than one.
    NodePtr find(const std::string& name) const;
    // Why find gave no node: "No object matches name: ..." or "More than one object ...".
    std::string notFound(const std::string& name) const;
    // The shortest path that names only this node: its name, or "a|camShape" when another
    // node has the same name.
    std::string partialPathName(const NodePtr& node) const;
    // Every node, in creation order.
    std::vector<NodePtr> nodes() const;
    bool rename(const NodePtr& node, const std::string& newName, std::string* error);
    // Removes a node with its children and connections.
    void remove(const NodePtr& node);

    // "node.attr[1].child" into a node and a long-name path; false with an error text.
    bool resolvePlug(const std::string& text, PlugRef& plug, std::string* error) const;
    // Sets a simple value (converted to the attribute's kind) and reports the change.
    bool setValue(const PlugRef& plug, const Value& v, std::string* error);
    Value getValue(const PlugRef& plug) const;
    // The path with short names, as plug names show it ("tx", "tg[0].tw").
    std::string shortPath(const NodePtr& node, const std::string& path) const;
    // The path as plug names show it, with short or long names; parents without an index
    // are left out ("translateX", "target[0].targetWeight").
    std::string displayPath(const NodePtr& node, const std::string& path, bool longNames) const;

    bool connect(const PlugRef& source, const PlugRef& destination, std::string* error);
    bool disconnect(const PlugRef& source, const PlugRef& destination);
    // Every connection, in connection order.
    std::vector<Connection> connections() const;
    // The connections a node takes part in, as source or destination, in connection order.
    const std::vector<Connection>& connectionsOf(const NodePtr& node) const;
    std::vector<PlugRef> sourcesOf(const PlugRef& destination) const;
    // MFnDependencyNode::getConnections gives a node's plugs in its attribute order; a test
    // reverses that order to show that a caller relies on none.
    bool connectionOrderReversed() const { return connectionOrderReversed_; }
    void setConnectionOrderReversed(bool reversed) { connectionOrderReversed_ = reversed; }
    std::vector<PlugRef> destinationsOf(const PlugRef& source) const;

    // Listeners: host layers turn these into host messages.
    std::vector<std::function<void(const NodePtr&)>> nodeAdded;
    std::vector<std::function<void(const NodePtr&)>> nodeAboutToBeRemoved;
    std::vector<std::function<void(const NodePtr&, const std::string& oldName)>> nodeRenamed;
    // kind: "set", "connect", "disconnect", "remove"
    std::vector<std::function<void(const PlugRef&, const std::string& kind, const PlugRef* other)>>
        attributeChanged;

    void clearScene() override;
    void writeScene(std::string& script) const override;

  private:
    Scene();
    bool nameTaken(const std::string& name, const NodePtr& parent, bool dag,
                   const NodePtr& self) const;
    std::string uniqueName(const std::string& wanted, const NodePtr& parent, bool dag,
                           const NodePtr& self = nullptr) const;
    const AttributeSpec* findAttr(const NodeTypeSpec& spec, const std::string& name) const;
    void indexName(const NodePtr& node);
    void unindexName(const NodePtr& node);
    void unindexConnection(const Connection& connection);

    std::map<std::string, NodeTypeSpec> types_;
    // The nodes by their creation count, so that one goes away without moving the others.
    std::map<unsigned long long, NodePtr> nodes_;
    // The connections by their order, so that one goes away without touching the others.
    std::map<unsigned long long, Connection> connections_;
    // Lookups that a scene of tens of thousands of nodes needs: the nodes by their own name, in
    // creation order (the order of nodes_), and each node's connections in connection order.
    std::unordered_map<std::string, std::vector<NodePtr>> nodesByName_;
    std::unordered_map<const Node*, std::vector<Connection>> connectionsByNode_;
    unsigned long long created_ = 0;
    bool connectionOrderReversed_ = false;
    unsigned long long connected_ = 0;
};

// The live node a handle refers to, or null (not a node, or removed from the scene).
OPENMAYA_EXPORT NodePtr liveNode(const ObjectHandle& object);

// Quotes a text as a string literal of the host language.
OPENMAYA_EXPORT std::string quoteText(const std::string& text);

} // namespace hostsim
