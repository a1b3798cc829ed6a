// Load and unload of the animation-backup plug-in.
#include "curveBackup.h"
#include "errorReport.h"
#include "motionArkCmd.h"
#include "motionArkSession.h"
#include "useRescue.h"

#include <PluginCommands.h>

#include <MFnPlugin.h>
#include <MGlobal.h>
#include <MObject.h>

#include <utility>

namespace {
constexpr const char* kVendor = "Kestrix";
constexpr const char* kVersion = "2.0";
constexpr PluginCommand kCommands[] = {
    {motionArk::kName, motionArk::creator, motionArk::newSyntax},
    {useRescue::kName, useRescue::creator, useRescue::newSyntax},
};

// Each backup callback that could not be removed is named; of the constraint backup's node
// callbacks and of its scene callbacks, the first of each.
void reportFailedRemovals(const sessionCallbacks::failures& failed) {
    bool nodeReported = false;
    bool sceneReported = false;
    for (const auto& [kind, status] : failed) {
        switch (kind) {
        case callbackKind::curveIdle:
        case callbackKind::constraintIdle:
            break; // an idle handler the host no longer knows is gone anyway
        case callbackKind::constraintAdded:
        case callbackKind::pairBlendAdded:
        case callbackKind::constraintNode:
            if (!std::exchange(nodeReported, true))
                status.perror("[Kestrix] [motionArk] Error removeConstraintRescueCallback 0");
            break;
        case callbackKind::constraintBeforeOpen:
        case callbackKind::constraintBeforeNew:
            if (!std::exchange(sceneReported, true))
                status.perror("[Kestrix] [motionArk] Error removeConstraintRescueCallback 2");
            break;
        case callbackKind::curveEdited:
        case callbackKind::afterOpen:
        case callbackKind::afterNew:
        case callbackKind::afterSave:
        case callbackKind::beforeNew:
        case callbackKind::beforeOpen:
        case callbackKind::exiting:
            status.perror("[Kestrix] [motionArk] Error remove motionArk Callback");
            break;
        }
    }
}
} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    motionArkSession::begin();
    motionArkSession& s = session();
    MString root;
    MGlobal::executeCommand("getMotionArkUsrDirForWindows", root);
    s.backupRoot = root;

    if (!s.rescueStore.updateSceneFolder(false))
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
    reportFailedRemovals(session().callbacks.removeAll());

    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
    MStatus status =
        deregisterCommands(plugin, kCommands, "[Kestrix] [motionArk] Deregister Command error.");

    // The session gives back the thread pool takes it still holds.
    motionArkSession::end();
    MGlobal::executeCommandOnIdle("changeMinitoolBoxIcon_via_backupState", false);
    return status;
}
