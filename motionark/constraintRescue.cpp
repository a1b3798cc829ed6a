#include "constraintRescue.h"

#include "consFileName.h"
#include "constraintInfo.h"
#include "curveBackup.h"
#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkSession.h"
#include "platformFiles.h"
#include "writingTask.h"

#include <MCallbackIdArray.h>
#include <MDGMessage.h>
#include <MEventMessage.h>
#include <MFileIO.h>
#include <MFnDependencyNode.h>
#include <MIntArray.h>
#include <MMessage.h>
#include <MNodeMessage.h>
#include <MObject.h>
#include <MPlug.h>
#include <MSceneMessage.h>
#include <MString.h>
#include <MStringArray.h>

namespace {

void report(const MString& message, int line) {
    reportError(message, kSourceConstraintRescue, line);
}

bool active() {
    const motionArkSession& s = session();
    return s.constraintBackupEnabled && s.backupEnabled;
}

// Registers the constraint idle handler when none is registered.
void ensureIdleCallback(MStatus* status = nullptr) {
    sessionCallbacks& callbacks = session().callbacks;
    if (callbacks.has(callbackKind::constraintIdle))
        return;
    MStatus s;
    callbacks.add(callbackKind::constraintIdle,
                  MEventMessage::addEventCallback(idleEventName, onConstraintIdle, nullptr, &s));
    if (status)
        *status = s;
}

void endConstraintIdle() {
    motionArkSession& s = session();
    s.pendingConstraints.clear();
    s.callbacks.removeIdleCallback(callbackKind::constraintIdle);
}

// The node-added callbacks for "constraint" and "pairBlend"; the status of keeping the second.
MStatus addNodeAddedCallbacks(sessionCallbacks& callbacks) {
    if (!callbacks.add(callbackKind::constraintAdded,
                       MDGMessage::addNodeAddedCallback(onConstraintAdded, "constraint")))
        report("Error append constrintClallBackIDs", 58);
    MStatus status = callbacks.add(callbackKind::pairBlendAdded,
                                   MDGMessage::addNodeAddedCallback(onPairBlendAdded, "pairBlend"));
    if (!status)
        report("Error append constrintClallBackIDs", 60);
    return status;
}

} // namespace

void queueConstraintNode(const MObject& node) {
    MObjectArray& pending = session().pendingConstraints;
    for (unsigned int i = 0; i < pending.length(); ++i)
        if (pending[i] == node)
            return;
    pending.append(node);
}

MStatus addConstraintRescueCallback() {
    sessionCallbacks& callbacks = session().callbacks;
    MStatus result;
    if (!callbacks.has(callbackKind::constraintAdded) &&
        !callbacks.has(callbackKind::pairBlendAdded) &&
        !callbacks.has(callbackKind::constraintNode))
        result = addNodeAddedCallbacks(callbacks);
    const struct {
        callbackKind kind;
        MSceneMessage::Message message;
    } sceneSlots[] = {{callbackKind::constraintBeforeOpen, MSceneMessage::kBeforeOpen},
                      {callbackKind::constraintBeforeNew, MSceneMessage::kBeforeNew}};
    for (const auto& slot : sceneSlots) {
        if (callbacks.has(slot.kind))
            continue;
        MCallbackId id =
            MSceneMessage::addCallback(slot.message, onSceneLeavingConstraints, nullptr, &result);
        if (result)
            callbacks.add(slot.kind, id);
    }
    return result;
}

MStatus writeDeletedConsFile(const MString& stem) {
    if (!active())
        return MS::kSuccess;
    rescuePointStore& store = session().rescueStore;
    if (!store.ensurePoint()) {
        report("Error on writing backup file, no rescue point is known: " + stem + ".cons", 84);
        return MS::kFailure;
    }
    MString folder = store.pointFolderPath();
    MStatus status = createFolder(folder);
    MString path = folder + stem + ".cons";
    bool hadEarlier = false;
    if (!platformFiles::writeTextFile(path.asChar(), {"DELETED\n"}, &hadEarlier)) {
        // The earlier file of that name, if any, is kept.
        MStringArray failed;
        failed.append(path);
        report(failedFilesMessage(failed, hadEarlier ? 1 : 0), 84);
        return MS::kFailure;
    }
    return status;
}

void onConstraintAdded(MObject& node, void*) {
    if (MFileIO::isReadingFile() || !active())
        return;
    sessionCallbacks& callbacks = session().callbacks;
    callbacks.add(callbackKind::constraintNode,
                  MNodeMessage::addAttributeChangedCallback(node, onConstraintAttrChanged));
    callbacks.add(callbackKind::constraintNode,
                  MNodeMessage::addNameChangedCallback(node, onConstraintRenamed));
    callbacks.add(callbackKind::constraintNode,
                  MNodeMessage::addNodePreRemovalCallback(node, onConstraintRemoved));
    queueConstraintNode(node);
    ensureIdleCallback();
}

void onPairBlendAdded(MObject& node, void*) {
    if (MFileIO::isReadingFile() || !active())
        return;
    queueConstraintNode(node);
    bool registering = !session().callbacks.has(callbackKind::constraintIdle);
    MStatus status;
    ensureIdleCallback(&status);
    if (registering && !status)
        report("Error on adding task!!", 98);
}

void onConstraintAttrChanged(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug&, void*) {
    if (!active())
        return;
    if (!(message & (MNodeMessage::kAttributeSet | MNodeMessage::kAttributeRemoved)))
        return;
    MStatus status;
    MObject node = plug.node(&status);
    if (!status)
        return;
    queueConstraintNode(node);
    ensureIdleCallback();
}

void onConstraintRenamed(MObject& node, const MString& previousName, void*) {
    if (!active())
        return;
    writeDeletedConsFile(previousConsFileStem(node, previousName));
    queueConstraintNode(node);
    ensureIdleCallback();
}

void onConstraintRemoved(MObject& node, void*) {
    MStatus status;
    MFnDependencyNode nodeFn(node, &status);
    if (!status)
        return;
    MString name = nodeFn.name(&status);
    if (!status)
        return;
    writeDeletedConsFile(consFileStem(node, name));
#if MAYA_API_VERSION >= 200900
    MCallbackIdArray ids;
    if (!MMessage::nodeCallbacks(node, ids))
        return;
#else
    MIntArray numbers; // hosts before 2009 give the ids as integers
    if (!MMessage::nodeCallbacks(node, numbers))
        return;
    MCallbackIdArray ids;
    for (unsigned int i = 0; i < numbers.length(); ++i)
        ids.append(static_cast<MCallbackId>(numbers[i]));
#endif
    // The node's own callbacks leave the watch whether or not backup is on.
    session().callbacks.removeOwn(ids);
}

void flushPendingConstraints() {
    const motionArkSession& s = session();
    if (s.callbacks.has(callbackKind::constraintIdle) || s.pendingConstraints.length() != 0)
        writePendingConstraints(true);
}

void onSceneLeavingConstraints(void*) {
    // The waiting constraints belong to the scene that goes: written into its point first.
    flushPendingBackups();
    session().callbacks.removeConstraintNodeCallbacks();
}

void onConstraintIdle(void*) {
    writePendingConstraints(false);
}

void writePendingConstraints(bool leaving) {
    motionArkSession& s = session();
    const MObjectArray& pendingConstraints = s.pendingConstraints;
    switch (pointForPending(pendingConstraints.length(), leaving, "constraints",
                            kSourceConstraintRescue, 141)) {
    case pendingOutcome::Drop:
        endConstraintIdle();
        return;
    case pendingOutcome::Wait:
        // The constraints wait; the next change registers the idle handler again.
        s.callbacks.removeIdleCallback(callbackKind::constraintIdle);
        return;
    case pendingOutcome::Write:
        break;
    }
    // Host-visible texts users' scripts match on: the lines of this road. A point folder that
    // cannot be made was reported by the capture already.
    static const writeReportLines lines = {kSourceConstraintRescue, 125, 137, nullptr, 0, 139};
    writeCapture(GetConstraintInfo(pendingConstraints), lines);
    endConstraintIdle();
}
