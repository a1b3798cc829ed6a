#include "curveBackup.h"

#include "animUtil.h"
#include "errorReport.h"
#include "motionArkGlobals.h"
#include "writingTask.h"

#include <MAnimMessage.h>
#include <MEventMessage.h>
#include <MFileIO.h>
#include <MSceneMessage.h>
#include <MThreadPool.h>

namespace {

struct SceneSlot {
    unsigned int slot;
    MSceneMessage::Message message;
    MMessage::MBasicFunction handler;
};
const SceneSlot kSceneSlots[] = {{1, MSceneMessage::kAfterOpen, onSceneChanged},
                                 {2, MSceneMessage::kAfterNew, onSceneChanged},
                                 {3, MSceneMessage::kAfterSave, onSceneChanged},
                                 {4, MSceneMessage::kBeforeNew, onSceneLeaving},
                                 {5, MSceneMessage::kBeforeOpen, onSceneLeaving},
                                 {6, MSceneMessage::kMayaExiting, onSceneLeaving}};

void endCurveIdle() {
    pendingCurves.clear();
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
    for (unsigned int i = 0; i < editedCurves.length(); ++i) {
        bool queued = false;
        for (unsigned int k = 0; k < pendingCurves.length() && !queued; ++k)
            queued = pendingCurves[k] == editedCurves[i];
        if (!queued)
            pendingCurves.append(editedCurves[i]);
    }
    if (curveIdleCallbackId == 0)
        curveIdleCallbackId = MEventMessage::addEventCallback(idleEventName, onCurveIdle, nullptr);
}

void onCurveIdle(void*) {
    // Host-visible texts users' scripts match on: the messages and line numbers of this road.
    static const writeReportLines lines = {
        kSourceMotionArk, 276, 288, "Error on create folder for curve backup.", 292, 294};
    writeCapture(captureCurves(pendingCurves), lines);
    endCurveIdle();
}

void onSceneChanged(void*) {
    if (backupEnabled)
        rescueStore.updateSceneFolder(true);
}

void onSceneLeaving(void*) {
    if (backupEnabled)
        threadEnabled = false;
}
