#include "curveBackup.h"

#include "animUtil.h"
#include "constraintRescue.h"
#include "errorReport.h"
#include "motionArkGlobals.h"
#include "pendingCurveIndex.h"
#include "writingTask.h"

#include <MAnimMessage.h>
#include <MEventMessage.h>
#include <MFileIO.h>
#include <MMessage.h>
#include <MObject.h>
#include <MObjectArray.h>
#include <MSceneMessage.h>
#include <MThreadPool.h>

namespace {

struct SceneSlot {
    unsigned int slot;
    MSceneMessage::Message message;
    void (*handler)(void* clientData); // MMessage::MBasicFunction from 2009 on
};
const SceneSlot kSceneSlots[] = {{1, MSceneMessage::kAfterOpen, onSceneChanged},
                                 {2, MSceneMessage::kAfterNew, onSceneChanged},
                                 {3, MSceneMessage::kAfterSave, onSceneChanged},
                                 {4, MSceneMessage::kBeforeNew, onSceneLeaving},
                                 {5, MSceneMessage::kBeforeOpen, onSceneLeaving},
                                 {6, MSceneMessage::kMayaExiting, onSceneLeaving}};

// Finds the curves already queued without searching the whole queue.
pendingCurveIndex pendingIndex;

void endCurveIdle() {
    pendingCurves.clear();
    pendingIndex.clear();
    MMessage::removeCallback(curveIdleCallbackId);
    curveIdleCallbackId = 0;
}

} // namespace

MStatus registerBackupCallbacks() {
    MStatus status;
    if (backupCallbackIds[0] == 0) {
        MThreadPool::init();
        backupCallbackIds[0] =
            MAnimMessage::addAnimCurveEditedCallback(onCurveEdited, nullptr, &status);
        if (!status) {
            backupCallbackIds[0] = 0;
            return status;
        }
        MAnimMessage::flushAnimKeyframeEditedCallbacks();
    }
    for (const auto& s : kSceneSlots) {
        if (backupCallbackIds[s.slot] != 0)
            continue;
        backupCallbackIds[s.slot] =
            MSceneMessage::addCallback(s.message, s.handler, nullptr, &status);
        if (!status) {
            backupCallbackIds[s.slot] = 0;
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus removeBackupCallbacks() {
    // Without the scene callbacks nothing would write the waiting curves before a scene change.
    flushPendingBackups();
    for (unsigned int i = 0; i < backupCallbackIds.length(); ++i) {
        if (backupCallbackIds[i] == 0)
            continue;
        MStatus status = MMessage::removeCallback(backupCallbackIds[i]);
        if (!status) {
            reportError("Error removing animCallBack!!", kSourceMotionArk, 535);
            return status;
        }
        backupCallbackIds[i] = 0;
    }
    MThreadPool::release();
    MThreadPool::release();
    return MS::kSuccess;
}

void onCurveEdited(MObjectArray& editedCurves, void*) {
    if (!backupEnabled)
        return;
    if (MFileIO::isReadingFile())
        return; // keys a scene file brings are not edits
    for (unsigned int i = 0; i < editedCurves.length(); ++i)
        if (!pendingIndex.contains(pendingCurves, editedCurves[i]))
            pendingCurves.append(editedCurves[i]);
    if (curveIdleCallbackId == 0)
        curveIdleCallbackId = MEventMessage::addEventCallback(idleEventName, onCurveIdle, nullptr);
}

void onCurveIdle(void*) {
    writePendingCurves(false);
}

void writePendingCurves(bool leaving) {
    pendingIndex.dropDuplicates(pendingCurves);
    if (pendingCurves.length() != 0 && !rescueStore.ensurePoint()) {
        if (leaving) {
            MString message = "Error on writing backups, no rescue point is known: ";
            message += static_cast<int>(pendingCurves.length());
            message += " edited curves are not written";
            reportError(message, kSourceMotionArk, 296);
            endCurveIdle();
            return;
        }
        // The curves wait; the next edit registers the idle handler again.
        MMessage::removeCallback(curveIdleCallbackId);
        curveIdleCallbackId = 0;
        return;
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
    if (curveIdleCallbackId != 0 || pendingCurves.length() != 0)
        writePendingCurves(true);
    flushPendingConstraints();
}

void onSceneChanged(void*) {
    if (backupEnabled)
        rescueStore.updateSceneFolder(true);
}

void onSceneLeaving(void*) {
    flushPendingBackups();
    if (backupEnabled)
        threadEnabled = false;
}
