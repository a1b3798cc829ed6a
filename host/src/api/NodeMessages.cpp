// Node messages: node added (by type), attribute changed, name changed and pre-removal, fed
// by the scene's listeners.
#include <MDGMessage.h>
#include <MNodeMessage.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>
#include <hostsim/dg/Scene.h>

#include "api/NodeMessages.h"

namespace hostsim {

namespace {

// These topic strings tie the scene's listeners to registered callbacks, so firing and registering
// must use the same string.
const char* kNodeAdded = "dg:nodeAdded";
const char* kAttributeChanged = "node:attributeChanged";
const char* kNameChanged = "node:nameChanged";
const char* kPreRemoval = "node:preRemoval";

// These structs travel through fire as void*, and each invoke lambda casts back to the struct its
// topic is fired with; the pre-removal topic passes a bare MObject instead.
struct NodeAddedArgs {
    MObject node;
};
struct AttributeArgs {
    int message;
    MPlug plug, other;
};
struct NameArgs {
    MObject node;
    MString previous;
};

// Whether a node counts as the type a node-added callback asked for.
bool nodeIsOfType(const NodePtr& node, const std::string& typeName) {
    // An empty type or "dependNode" matches every node. Three abstract names are checked by
    // function set, any other name goes through the scene's registered type spec, and an unknown
    // name matches nothing.
    if (typeName.empty() || typeName == "dependNode" || typeName == node->typeName())
        return true;
    if (typeName == "dagNode")
        return node->isA(MFn::kDagNode);
    if (typeName == "constraint")
        return node->isA(MFn::kConstraint);
    if (typeName == "animCurve")
        return node->isA(MFn::kAnimCurve);
    const NodeTypeSpec* spec = Scene::instance().typeSpec(typeName);
    return spec && node->isA(spec->type);
}

MCallbackId addNodeCallback(const char* topic, MObject& node, void* func, void* clientData,
                            std::function<void(void*)> invoke, MStatus* status) {
    auto n = std::dynamic_pointer_cast<Node>(hostsim::hostObject(node));
    // A node that does not resolve to a live Node gets status kInvalidParameter and id 0, and
    // nothing is registered.
    if (!func || !n || !n->alive()) {
        if (status)
            *status = MS::kInvalidParameter;
        return 0;
    }
    CallbackEntry entry;
    entry.topic = topic;
    entry.node = hostsim::hostObject(node);
    entry.function = func;
    entry.clientData = clientData;
    entry.invoke = std::move(invoke);
    // The status is set to success before add runs, and whatever id add returns is passed through.
    if (status)
        *status = MS::kSuccess;
    return Host::instance().callbacks().add(std::move(entry));
}

} // namespace

// Each call appends another listener to each scene list, so calling this twice would fire every
// callback twice.
void installNodeMessages() {
    Scene& scene = Scene::instance();
    scene.nodeAdded.push_back([](const NodePtr& node) {
        NodeAddedArgs args{hostsim::toMObject(node)};
        // Node-added goes to every callback on the topic, and each callback's own type filter
        // decides whether it runs.
        Host::instance().callbacks().fire(kNodeAdded, &args);
    });
    scene.nodeAboutToBeRemoved.push_back([](const NodePtr& node) {
        MObject obj = hostsim::toMObject(node);
        // The other topics are fired through fireForNode with the affected node, unlike
        // node-added.
        Host::instance().callbacks().fireForNode(kPreRemoval, node, &obj);
    });
    scene.nodeRenamed.push_back([](const NodePtr& node, const std::string& oldName) {
        NameArgs args{hostsim::toMObject(node), hostsim::toMString(oldName)};
        Host::instance().callbacks().fireForNode(kNameChanged, node, &args);
    });
    scene.attributeChanged.push_back([](const PlugRef& plug, const std::string& kind,
                                        const PlugRef* other) {
        // An unrecognized kind leaves the message at 0.
        int message = 0;
        if (kind == "set")
            message = MNodeMessage::kAttributeSet;
        else if (kind == "connect")
            message = MNodeMessage::kConnectionMade;
        else if (kind == "disconnect")
            message = MNodeMessage::kConnectionBroken;
        else if (kind == "remove")
            message = MNodeMessage::kAttributeRemoved;
        // The incoming flag is set when other is the first source of plug, that is, when data
        // flows from other into plug. For example, connecting other to plug gives kConnectionMade
        // | kIncomingDirection.
        if (other && !Scene::instance().sourcesOf(plug).empty() &&
            Scene::instance().sourcesOf(plug).front() == *other)
            message |= MNodeMessage::kIncomingDirection;
        MObject node = hostsim::toMObject(plug.node);
        // Without an other plug, the callback receives an empty MPlug.
        AttributeArgs args{message, hostsim::makePlug(node, plug.path),
                           other ? hostsim::makePlug(hostsim::toMObject(other->node), other->path)
                                 : MPlug()};
        Host::instance().callbacks().fireForNode(kAttributeChanged, plug.node, &args);
    });
}

} // namespace hostsim

using namespace hostsim;

// The callback function types; the host headers name them in MMessage from 2009 on.
using NodeFunction = void (*)(MObject& node, void* clientData);
using NodeStringFunction = void (*)(MObject& node, const MString& str, void* clientData);

MCallbackId MDGMessage::addNodeAddedCallback(NodeFunction func, const MString& nodeType,
                                             void* clientData, MStatus* status) {
    if (!func) {
        if (status)
            *status = MS::kInvalidParameter;
        return 0;
    }
    // The type name is copied into the lambda so the filter no longer depends on the caller's
    // MString.
    std::string type = nodeType.asChar();
    CallbackEntry entry;
    entry.topic = kNodeAdded;
    entry.function = reinterpret_cast<void*>(func);
    entry.clientData = clientData;
    entry.invoke = [func, clientData, type](void* a) {
        auto* args = static_cast<NodeAddedArgs*>(a);
        auto node = std::dynamic_pointer_cast<Node>(hostsim::hostObject(args->node));
        if (node && nodeIsOfType(node, type)) {
            // func takes a non-const reference, so it gets a copy and the shared args stay the
            // same for later callbacks.
            MObject obj = args->node;
            func(obj, clientData);
        }
    };
    if (status)
        *status = MS::kSuccess;
    return Host::instance().callbacks().add(std::move(entry));
}

MCallbackId MNodeMessage::addAttributeChangedCallback(MObject& node, MAttr2PlugFunction func,
                                                      void* clientData, MStatus* status) {
    return addNodeCallback(
        kAttributeChanged, node, reinterpret_cast<void*>(func), clientData,
        [func, clientData](void* a) {
            auto* args = static_cast<AttributeArgs*>(a);
            // The plugs are copied for the same reason: the callback takes non-const references,
            // and each callback should see the unchanged args.
            MPlug plug = args->plug, other = args->other;
            func(static_cast<AttributeMessage>(args->message), plug, other, clientData);
        },
        status);
}

MCallbackId MNodeMessage::addNameChangedCallback(MObject& node, NodeStringFunction func,
                                                 void* clientData, MStatus* status) {
    return addNodeCallback(
        kNameChanged, node, reinterpret_cast<void*>(func), clientData,
        [func, clientData](void* a) {
            auto* args = static_cast<NameArgs*>(a);
            MObject obj = args->node;
            func(obj, args->previous, clientData);
        },
        status);
}

MCallbackId MNodeMessage::addNodePreRemovalCallback(MObject& node, NodeFunction func,
                                                    void* clientData, MStatus* status) {
    return addNodeCallback(
        kPreRemoval, node, reinterpret_cast<void*>(func), clientData,
        [func, clientData](void* a) {
            // Each callback gets its own copy of the node, so one callback changing its argument
            // does not affect the next.
            MObject obj = *static_cast<MObject*>(a);
            func(obj, clientData);
        },
        status);
}
