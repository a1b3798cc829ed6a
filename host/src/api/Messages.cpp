// Callback registration of the scene and event messages, and removal by id.
#include <MEventMessage.h>
#include <MIntArray.h>
#include <MSceneMessage.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

using hostsim::CallbackEntry;
using hostsim::Host;

// The callback function type; the host headers name it MMessage::MBasicFunction from 2009 on.
using BasicFunction = void (*)(void* clientData);

MStatus MMessage::removeCallback(MCallbackId id) {
    return Host::instance().callbacks().remove(id);
}

MStatus MMessage::removeCallbacks(MCallbackIdArray& ids) {
    MStatus result;
    for (MCallbackId id : hostsim::items(ids))
        if (!removeCallback(id))
            result = MS::kFailure;
    return result;
}

#if MAYA_API_VERSION >= 200900
MStatus MMessage::nodeCallbacks(MObject& node, MCallbackIdArray& ids) {
#else
MStatus MMessage::nodeCallbacks(MObject& node, MIntArray& ids) {
#endif
    ids.clear();
    if (node.isNull())
        return MS::kInvalidParameter;
    for (MCallbackId id : Host::instance().callbacks().idsForNode(hostsim::hostObject(node)))
#if MAYA_API_VERSION >= 200900
        ids.append(id);
#else
        ids.append(static_cast<int>(id));
#endif
    return MS::kSuccess;
}

namespace {
MCallbackId addBasic(const std::string& topic, BasicFunction func, void* clientData,
                     MStatus* status) {
    if (!func) {
        if (status)
            *status = MS::kInvalidParameter;
        return 0;
    }
    CallbackEntry entry;
    entry.topic = topic;
    entry.function = reinterpret_cast<void*>(func);
    entry.clientData = clientData;
    entry.invoke = [func, clientData](void*) { func(clientData); };
    MCallbackId id = Host::instance().callbacks().add(std::move(entry));
    if (status)
        *status = id ? MS::kSuccess : MS::kFailure;
    return id;
}
} // namespace

MCallbackId MSceneMessage::addCallback(Message message, BasicFunction func, void* clientData,
                                       MStatus* status) {
    if (message < kSceneUpdate || message > kMayaExiting) {
        if (status)
            *status = MS::kInvalidParameter;
        return 0;
    }
    return addBasic(hostsim::sceneTopic(message), func, clientData, status);
}

MCallbackId MEventMessage::addEventCallback(const MString& event, BasicFunction func,
                                            void* clientData, MStatus* status) {
    if (event.length() == 0) {
        if (status)
            *status = MS::kInvalidParameter;
        return 0;
    }
    return addBasic(hostsim::eventTopic(event.asChar()), func, clientData, status);
}
