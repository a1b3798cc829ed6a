// Reset before save: each context's three scene callbacks (before save, after new, after
// open), the reset of its modified cameras right before a save, and the plug-in's id list.
#include "lensPeekContext.h"

#include <MDagPath.h>
#include <MDagPathArray.h>
#include <MFnCamera.h>
#include <MGlobal.h>
#include <MMessage.h>
#include <MSceneMessage.h>
#include <MStringArray.h>
#include <MToolsInfo.h>

#include <iostream>

namespace {

// Removes a callback that is still listed in callbackIds and takes it off the list. An id
// that is no longer listed was removed already (by the plug-in's unload): nothing to do.
MStatus removeListedCallback(MCallbackId id) {
    for (unsigned int i = 0; i < callbackIds.length(); ++i) {
        if (callbackIds[i] == id) {
            callbackIds.remove(i);
            return MMessage::removeCallback(id);
        }
    }
    return MS::kSuccess;
}

} // namespace

void lensPeekContext::setResetBeforeSave(bool on) {
    resetBeforeSave = on;
    MToolsInfo::setDirtyFlag(*this);
    MStatus status = MS::kSuccess;
    if (on) {
        if (beforeSaveCallbackId != 0)
            return;
        beforeSaveCallbackId = MSceneMessage::addCallback(MSceneMessage::kBeforeSave,
                                                          resetCamerasBeforeSave, this, &status);
        if (status)
            callbackIds.append(beforeSaveCallbackId);
        else
            std::cout << "AddCallback (Before Save) failed\n";
        if (afterNewCallbackId == 0) {
            afterNewCallbackId = MSceneMessage::addCallback(
                MSceneMessage::kAfterNew, clearModifiedCamerasCallback, this, &status);
            if (status)
                callbackIds.append(afterNewCallbackId);
            else
                std::cout << "AddCallback (After New) failed\n";
        }
        if (afterOpenCallbackId == 0) {
            afterOpenCallbackId = MSceneMessage::addCallback(
                MSceneMessage::kAfterOpen, clearModifiedCamerasCallback, this, &status);
            if (status)
                callbackIds.append(afterOpenCallbackId);
            else
                std::cout << "AddCallback (After Open) failed\n";
        }
        std::cout.flush();
        if (!status)
            MGlobal::displayError("Error turnning on the reset action :(");
        return;
    }
    if (beforeSaveCallbackId == 0)
        return;
    status = removeListedCallback(beforeSaveCallbackId);
    if (afterNewCallbackId != 0)
        status = removeListedCallback(afterNewCallbackId);
    if (afterOpenCallbackId != 0)
        status = removeListedCallback(afterOpenCallbackId);
    beforeSaveCallbackId = 0;
    afterNewCallbackId = 0;
    afterOpenCallbackId = 0;
    if (!status)
        MGlobal::displayError("Error turnning off the reset action :(");
}

bool lensPeekContext::isResetBeforeSave() const {
    return resetBeforeSave;
}

// At destruction every callback still registered goes, so none is left pointing at a context
// that no longer exists.
void lensPeekContext::removeSceneCallbacks() {
    for (MCallbackId* id : {&beforeSaveCallbackId, &afterNewCallbackId, &afterOpenCallbackId}) {
        if (*id != 0)
            removeListedCallback(*id);
        *id = 0;
    }
}

void lensPeekContext::resetCamerasBeforeSave(void* clientData) {
    auto* context = static_cast<lensPeekContext*>(clientData);
    MDagPathArray cameras = context->getModifiedCameras();
    for (unsigned int i = 0; i < cameras.length(); ++i) {
        const MDagPath& path = cameras[i];
        // A camera deleted since it was changed (or one of a scene closed meanwhile) has no
        // path any more: there is nothing to reset or to name.
        if (!path.isValid())
            continue;
        context->resetCamera(path);
        MStringArray parts;
        path.fullPathName().split('|', parts);
        if (parts.length() == 0)
            continue;
        MString name = parts.length() >= 2 ? parts[parts.length() - 2] : parts[0];
        MGlobal::displayInfo(MString("lensPeek: The camera \"") + name + "\" has been reseted :)");
    }
    context->clearModifiedCameras();
}

void lensPeekContext::clearModifiedCamerasCallback(void* clientData) {
    static_cast<lensPeekContext*>(clientData)->clearModifiedCameras();
}
