#include "constraintRescue.h"

#include "consFileName.h"
#include "constraintInfo.h"
#include "curveBackup.h"
#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"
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
#include <MThreadPool.h>

namespace {

void report(const MString& message, int line) {
    reportError(message, kSourceConstraintRescue, line);
}

bool active() {
    return constraintRescueEnabled && backupEnabled;
}

// Registers the constraint idle handler when none is registered.
void ensureIdleCallback(MStatus* status = nullptr) {
    if (constraintIdleCallbackId != 0)
        return;
    MStatus s;
    constraintIdleCallbackId =
        MEventMessage::addEventCallback(idleEventName, onConstraintIdle, nullptr, &s);
    if (status)
        *status = s;
}

void endConstraintIdle() {
    pendingConstraints.clear();
    MMessage::removeCallback(constraintIdleCallbackId);
    constraintIdleCallbackId = 0;
}

} // namespace

void setConstraintRescueFlag(bool on) {
    constraintRescueEnabled = on;
}

void queueConstraintNode(const MObject& node) {
    for (unsigned int i = 0; i < pendingConstraints.length(); ++i)
        if (pendingConstraints[i] == node)
            return;
    pendingConstraints.append(node);
}

MStatus addConstraintRescueCallback() {
    MStatus result;
    if (constraintNodeCallbackIds.length() == 0) {
        MCallbackId id = MDGMessage::addNodeAddedCallback(onConstraintAdded, "constraint");
        if (!constraintNodeCallbackIds.append(id))
            report("Error append constrintClallBackIDs", 58);
        id = MDGMessage::addNodeAddedCallback(onPairBlendAdded, "pairBlend");
        result = constraintNodeCallbackIds.append(id);
        if (!result)
            report("Error append constrintClallBackIDs", 60);
    }
    if (constraintSceneCallbackIds.length() == 2) {
        const MSceneMessage::Message messages[] = {MSceneMessage::kBeforeOpen,
                                                   MSceneMessage::kBeforeNew};
        for (unsigned int slot = 0; slot < 2; ++slot) {
            if (constraintSceneCallbackIds[slot] != 0)
                continue;
            constraintSceneCallbackIds[slot] = MSceneMessage::addCallback(
                messages[slot], onSceneLeavingConstraints, nullptr, &result);
            if (!result)
                constraintSceneCallbackIds[slot] = 0;
        }
    }
    return result;
}

MStatus writeDeletedCons(const MString& nodeName) {
    return writeDeletedConsFile(replaceAll(nodeName, ":", "@"));
}

MStatus writeDeletedConsFile(const MString& stem) {
    if (!active())
        return MS::kSuccess;
    if (!rescueStore.ensurePoint()) {
        report("Error on writing backup file, no rescue point is known: " + stem + ".cons", 84);
        return MS::kFailure;
    }
    MString folder = backupRoot + rescueStore.currentPointFolder() + "/";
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
    constraintNodeCallbackIds.append(
        MNodeMessage::addAttributeChangedCallback(node, onConstraintAttrChanged));
    constraintNodeCallbackIds.append(
        MNodeMessage::addNameChangedCallback(node, onConstraintRenamed));
    constraintNodeCallbackIds.append(
        MNodeMessage::addNodePreRemovalCallback(node, onConstraintRemoved));
    queueConstraintNode(node);
    ensureIdleCallback();
}

void onPairBlendAdded(MObject& node, void*) {
    if (MFileIO::isReadingFile() || !active())
        return;
    queueConstraintNode(node);
    bool registering = constraintIdleCallbackId == 0;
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
#else
    MIntArray ids; // hosts before 2009 give the ids as integers
#endif
    if (!MMessage::nodeCallbacks(node, ids))
        return;
    // The node's own callbacks leave the watch whether or not backup is on.
    for (unsigned int i = 0; i < ids.length(); ++i) {
        MCallbackId id = static_cast<MCallbackId>(ids[i]);
        if (id == 0)
            continue;
        for (unsigned int k = 0; k < constraintNodeCallbackIds.length();) {
            if (constraintNodeCallbackIds[k] == id && MMessage::removeCallback(id)) {
                constraintNodeCallbackIds.remove(k);
                continue;
            }
            ++k;
        }
    }
}

void flushPendingConstraints() {
    if (constraintIdleCallbackId != 0 || pendingConstraints.length() != 0)
        writePendingConstraints(true);
}

void onSceneLeavingConstraints(void*) {
    // The waiting constraints belong to the scene that goes: written into its point first.
    flushPendingBackups();
    removeConstraintRescueCallback(1);
}

void onConstraintIdle(void*) {
    writePendingConstraints(false);
}

void writePendingConstraints(bool leaving) {
    if (pendingConstraints.length() != 0 && !rescueStore.ensurePoint()) {
        if (leaving) {
            MString message = "Error on writing backups, no rescue point is known: ";
            message += static_cast<int>(pendingConstraints.length());
            message += " constraints are not written";
            report(message, 141);
            endConstraintIdle();
            return;
        }
        // The constraints wait; the next change registers the idle handler again.
        MMessage::removeCallback(constraintIdleCallbackId);
        constraintIdleCallbackId = 0;
        return;
    }
    // Host-visible texts users' scripts match on: the lines of this road. A point folder that
    // cannot be made was reported by the capture already.
    static const writeReportLines lines = {kSourceConstraintRescue, 125, 137, nullptr, 0, 139};
    writeCapture(GetConstraintInfo(pendingConstraints), lines);
    endConstraintIdle();
}
