#include "motionArkCmd.h"

#include "constraintRescue.h"
#include "curveBackup.h"
#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"

#include <CommandFlags.h>
#include <MGlobal.h>
#include <MThreadPool.h>

#include <type_traits>

namespace {

MStatus setConstraintBackup(bool on) {
    constraintBackupEnabled = on;
    setConstraintRescueFlag(on);
    if (on) {
        if (!addConstraintRescueCallback()) {
            reportError("Error adding constraintCreateCallBack!!", kSourceMotionArk, 589);
            return MS::kFailure;
        }
        return MS::kSuccess;
    }
    if (!removeConstraintRescueCallback(0))
        reportError("Error removing constraint Rescue callback 0", kSourceMotionArk, 595);
    if (!removeConstraintRescueCallback(2))
        reportError("Error removing constraint Rescue callback 2", kSourceMotionArk, 597);
    return MS::kSuccess;
}

// With no point folder known (no root at load), the scene folder and point are worked out as
// the load does, so that backups land in a point folder the browser lists.
void workOutPointIfNone() {
    if (rescueStore.pointNumber.length() == 0)
        rescueStore.updateSceneFolder(false);
}

MStatus setRootDirectory(MString root) {
    // The free space is checked on the root in use before the change.
    if (!rootHasFreeSpace())
        MGlobal::displayWarning(
            "The freespace of the target disk partion is less than 100MB. But I set it anyway.");
    if (root.length() == 0)
        return MS::kSuccess;
    if (root.asChar()[root.length() - 1] != '/')
        root += "/";
    backupRoot = root;
    workOutPointIfNone();
    return MS::kSuccess;
}

// A query answers with the current value; otherwise the flag's argument, of the same type, is
// read and applied.
template <auto& current, MStatus (*apply)(std::decay_t<decltype(current)>)>
MStatus queryOrApply(const FlagCall& call) {
    if (call.query) {
        MPxCommand::setResult(current);
        return MS::kSuccess;
    }
    std::decay_t<decltype(current)> value{};
    MStatus status = call.args.getFlagArgument(call.flag, 0, value);
    if (!status)
        return status;
    return apply(value);
}

MStatus applyEnable(bool on) {
    backupEnabled = on;
    if (on)
        workOutPointIfNone();
    return on ? registerBackupCallbacks() : removeBackupCallbacks();
}

MStatus applyConstraintTempToggle(bool on) {
    constraintBackupEnabled = on;
    setConstraintRescueFlag(on);
    return MS::kSuccess;
}

MStatus applyThread(bool on) {
    threadEnabled = on;
    if (on) {
        MThreadPool::init();
    } else {
        MThreadPool::release();
        MThreadPool::release();
    }
    return MS::kSuccess;
}

MStatus newRescuePointFlag(const FlagCall& call) {
    if (call.query) {
        // The folder in use; asking makes no new point (a new point folder is made when its
        // number is taken). Fails, as before, when the root cannot be made.
        MStatus status = createFolder(backupRoot);
        if (!status)
            return status;
        if (!rescueStore.ensurePoint())
            return MS::kFailure;
        MPxCommand::setResult(backupRoot + rescueStore.currentPointFolder() + "/");
        return MS::kSuccess;
    }
    // A new point number also becomes the folder the next backups go to.
    MStatus status = rescueStore.nextRescuePoint(true);
    if (status)
        rescueStore.pointFolder = rescueStore.sceneFolderName + "/" + rescueStore.pointNumber;
    return status;
}

constexpr MSyntax::MArgType kNone = MSyntax::kNoArg;
constexpr MSyntax::MArgType kBool = MSyntax::kBoolean;

// In declaration order. A query is answered by the first flag set in order of precedence;
// otherwise every flag set is applied in that order.
constexpr CommandFlag kFlags[] = {
    {"-en", "-enable", kBool, kNone, FlagMode::QueryAndEdit, 0,
     queryOrApply<backupEnabled, applyEnable>},
    {"-dir", "-rootDirectory", MSyntax::kString, kNone, FlagMode::QueryAndEdit, 3,
     queryOrApply<backupRoot, setRootDirectory>},
    {"-th", "-thread", kBool, kNone, FlagMode::QueryAndEdit, 4,
     queryOrApply<threadEnabled, applyThread>},
    {"-new", "-newRescuePoint", kNone, kNone, FlagMode::QueryAndEdit, 5, newRescuePointFlag},
    {"-con", "-constraintBackUp", kBool, kNone, FlagMode::QueryAndEdit, 1,
     queryOrApply<constraintBackupEnabled, setConstraintBackup>},
    {"-ctt", "-constraintTempToggle", kBool, kNone, FlagMode::QueryAndEdit, 2,
     queryOrApply<constraintBackupEnabled, applyConstraintTempToggle>},
};
static_assert(precedenceIsComplete(kFlags));

} // namespace

void* motionArk::creator() {
    return new motionArk;
}

MSyntax motionArk::newSyntax() {
    return syntaxWithFlags(kFlags);
}

MStatus motionArk::doIt(const MArgList& args) {
    bool anySet = false;
    return runFlags(syntax(), args, kFlags, FlagDispatch::EveryOutsideQuery, MS::kSuccess, anySet);
}
