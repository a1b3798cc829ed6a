// Load and unload of the animation-backup plug-in.
#include "constraintCallbackRemoval.h"
#include "curveBackup.h"
#include "errorReport.h"
#include "motionArkCmd.h"
#include "motionArkGlobals.h"
#include "useRescue.h"

#include <PluginCommands.h>

#include <MFnPlugin.h>
#include <MGlobal.h>
#include <MMessage.h>
#include <MObject.h>
#include <MThreadPool.h>

namespace {
constexpr const char* kVendor = "Kestrix";
constexpr const char* kVersion = "2.0";
constexpr PluginCommand kCommands[] = {
    {motionArk::kName, motionArk::creator, motionArk::newSyntax},
    {useRescue::kName, useRescue::creator, useRescue::newSyntax},
};
} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MString root;
    MGlobal::executeCommand("getMotionArkUsrDirForWindows", root);
    backupRoot = root;

    if (!rescueStore.updateSceneFolder(false))
        reportError("[Kestrix] [motionArk] Error on motionArk constructor!!", kSourceMotionArk,
                    781);

    MFnPlugin plugin(obj, kVendor, kVersion, "Any");
    MStatus status =
        registerCommands(plugin, kCommands, "[Kestrix] [motionArk] Error on registering Command:(");

    MGlobal::displayInfo(
        "[Kestrix] [motionArk] motionArk 2.0 loaded: animation backup by the Kestrix team.");
    return status;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    // What waits for the next idle moment is written now, while the pool is still taken.
    flushPendingBackups();
    if (curveIdleCallbackId != 0) {
        MMessage::removeCallback(curveIdleCallbackId);
        curveIdleCallbackId = 0;
    }
    if (constraintIdleCallbackId != 0) {
        MMessage::removeCallback(constraintIdleCallbackId);
        constraintIdleCallbackId = 0;
    }
    // Backup takes the pool for "-enable" and again for "-thread"; both are given back here.
    MThreadPool::release();
    MThreadPool::release();
    threadEnabled = false;

    for (unsigned int i = 0; i < backupCallbackIds.length(); ++i) {
        if (backupCallbackIds[i] == 0)
            continue;
        MStatus removed = MMessage::removeCallback(backupCallbackIds[i]);
        if (!removed)
            removed.perror("[Kestrix] [motionArk] Error remove motionArk Callback");
        backupCallbackIds[i] = 0;
    }
    MStatus status = removeConstraintRescueCallback(0);
    if (!status)
        status.perror("[Kestrix] [motionArk] Error removeConstraintRescueCallback 0");
    status = removeConstraintRescueCallback(2);
    if (!status)
        status.perror("[Kestrix] [motionArk] Error removeConstraintRescueCallback 2");

    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
    status =
        deregisterCommands(plugin, kCommands, "[Kestrix] [motionArk] Deregister Command error.");

    MGlobal::executeCommandOnIdle("changeMinitoolBoxIcon_via_backupState", false);
    return status;
}
