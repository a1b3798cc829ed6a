#include "curveBackup.h"

#include "animUtil.h"
#include "constraintRescue.h"
#include "errorReport.h"
#include "motionArkSession.h"
#include "writingTask.h"

#include <MAnimMessage.h>
#include <MEventMessage.h>
#include <MFileIO.h>
#include <MObject.h>
#include <MObjectArray.h>
#include <MSceneMessage.h>

namespace {

struct SceneSlot {
    callbackKind slot;
    MSceneMessage::Message message;
    void (*handler)(void* clientData); // MMessage::MBasicFunction from 2009 on
};
const SceneSlot kSceneSlots[] = {
    {callbackKind::afterOpen, MSceneMessage::kAfterOpen, onSceneChanged},
    {callbackKind::afterNew, MSceneMessage::kAfterNew, onSceneChanged},
    {callbackKind::afterSave, MSceneMessage::kAfterSave, onSceneChanged},
    {callbackKind::beforeNew, MSceneMessage::kBeforeNew, onSceneLeaving},
    {callbackKind::beforeOpen, MSceneMessage::kBeforeOpen, onSceneLeaving},
    {callbackKind::exiting, MSceneMessage::kMayaExiting, onSceneLeaving}};

void endCurveIdle() {
    motionArkSession& s = session();
    s.pendingCurves.clear();
    s.pendingIndex.clear();
    s.callbacks.removeIdleCallback(callbackKind::curveIdle);
}

// Registers the backup callback of one scene slot.
MStatus registerSceneSlot(const SceneSlot& slot) {
    sessionCallbacks& callbacks = session().callbacks;
    if (callbacks.has(slot.slot))
        return MS::kSuccess;
    MStatus status;
    MCallbackId id = MSceneMessage::addCallback(slot.message, slot.handler, nullptr, &status);
    if (status)
        callbacks.add(slot.slot, id);
    return status;
}

} // namespace

MStatus registerBackupCallbacks() {
    motionArkSession& s = session();
    if (!s.callbacks.has(callbackKind::curveEdited)) {
        s.pool.take();
        MStatus status;
        MCallbackId id = MAnimMessage::addAnimCurveEditedCallback(onCurveEdited, nullptr, &status);
        if (!status)
            return status;
        s.callbacks.add(callbackKind::curveEdited, id);
        MAnimMessage::flushAnimKeyframeEditedCallbacks();
    }
    for (const auto& slot : kSceneSlots) {
        MStatus status = registerSceneSlot(slot);
        if (!status)
            return status;
    }
    return MS::kSuccess;
}

MStatus removeBackupCallbacks() {
    // Without the scene callbacks nothing would write the waiting curves before a scene change.
    flushPendingBackups();
    motionArkSession& s = session();
    MStatus status = s.callbacks.removeBackupCallbacks();
    if (!status) {
        reportError("Error removing animCallBack!!", kSourceMotionArk, 535);
        return status;
    }
    // The takes of "-enable" and of "-thread" both go back.
    s.pool.giveBack(2);
    return MS::kSuccess;
}

void onCurveEdited(MObjectArray& editedCurves, void*) {
    motionArkSession& s = session();
    if (!s.backupEnabled)
        return;
    if (MFileIO::isReadingFile())
        return; // keys a scene file brings are not edits
    for (unsigned int i = 0; i < editedCurves.length(); ++i)
        if (!s.pendingIndex.contains(s.pendingCurves, editedCurves[i]))
            s.pendingCurves.append(editedCurves[i]);
    if (!s.callbacks.has(callbackKind::curveIdle))
        s.callbacks.add(callbackKind::curveIdle,
                        MEventMessage::addEventCallback(idleEventName, onCurveIdle, nullptr));
}

void onCurveIdle(void*) {
    writePendingCurves(false);
}

void writePendingCurves(bool leaving) {
    motionArkSession& s = session();
    MObjectArray& pendingCurves = s.pendingCurves;
    s.pendingIndex.dropDuplicates(pendingCurves);
    switch (
        pointForPending(pendingCurves.length(), leaving, "edited curves", kSourceMotionArk, 296)) {
    case pendingOutcome::Drop:
        endCurveIdle();
        return;
    case pendingOutcome::Wait:
        // The curves wait; the next edit registers the idle handler again.
        s.callbacks.removeIdleCallback(callbackKind::curveIdle);
        return;
    case pendingOutcome::Write:
        break;
    }
    // Host-visible texts users' scripts match on: the messages and line numbers of this road.
    static const writeReportLines lines = {
        kSourceMotionArk, 276, 288, "Error on create folder for curve backup.", 292, 294};
    // The texts are made in the stored form, with "\r\n" line breaks, straight into the list
    // the writing task takes over: no second pass over them, no copy. The whole capture is made
    // before the region starts: the host does not promise on which thread it runs the region
    // function, and the curves can only be read on the main thread.
    static const MString storedLineBreak("\r\n");
    auto* pairs = new MStringArray;
    captureCurves(pendingCurves, storedLineBreak, *pairs);
    writeCapture(pairs, true, lines);
    endCurveIdle();
}

void flushPendingBackups() {
    motionArkSession& s = session();
    if (s.callbacks.has(callbackKind::curveIdle) || s.pendingCurves.length() != 0)
        writePendingCurves(true);
    flushPendingConstraints();
}

void onSceneChanged(void*) {
    motionArkSession& s = session();
    if (s.backupEnabled)
        s.rescueStore.updateSceneFolder(true);
}

void onSceneLeaving(void*) {
    flushPendingBackups();
    motionArkSession& s = session();
    if (s.backupEnabled)
        s.threadEnabled = false;
}
