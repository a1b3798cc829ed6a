#include "motionArkCmd.h"

#include "constraintRescue.h"
#include "curveBackup.h"
#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkSession.h"

#include <CommandFlags.h>
#include <MGlobal.h>

#include <type_traits>

namespace {

MStatus setConstraintBackup(bool on) {
    motionArkSession& s = session();
    s.constraintBackupEnabled = on;
    if (on) {
        if (!addConstraintRescueCallback()) {
            reportError("Error adding constraintCreateCallBack!!", kSourceMotionArk, 589);
            return MS::kFailure;
        }
        return MS::kSuccess;
    }
    if (!s.callbacks.removeConstraintCallbacks())
        reportError("Error removing constraint Rescue callback 0", kSourceMotionArk, 595);
    if (!s.callbacks.removeConstraintSceneCallbacks())
        reportError("Error removing constraint Rescue callback 2", kSourceMotionArk, 597);
    return MS::kSuccess;
}

// With no point folder known (no root at load), the scene folder and point are worked out as
// the load does, so that backups land in a point folder the browser lists.
void workOutPointIfNone() {
    rescuePointStore& store = session().rescueStore;
    if (store.pointNumber().length() == 0)
        store.updateSceneFolder(false);
}

MStatus setRootDirectory(MString root) {
    motionArkSession& s = session();
    // The free space is checked on the root in use before the change.
    if (!hasFreeSpace(s.backupRoot))
        MGlobal::displayWarning(
            "The freespace of the target disk partion is less than 100MB. But I set it anyway.");
    if (root.length() == 0)
        return MS::kSuccess;
    s.backupRoot = withClosingSlash(root);
    workOutPointIfNone();
    return MS::kSuccess;
}

// A query answers with the session's setting; otherwise the flag's argument, of the same type,
// is read and applied.
template <auto setting, MStatus (*apply)(std::decay_t<decltype(session().*setting)>)>
MStatus queryOrApply(const FlagCall& call) {
    if (call.query) {
        MPxCommand::setResult(session().*setting);
        return MS::kSuccess;
    }
    std::decay_t<decltype(session().*setting)> value{};
    MStatus status = call.args.getFlagArgument(call.flag, 0, value);
    if (!status)
        return status;
    return apply(value);
}

MStatus applyEnable(bool on) {
    session().backupEnabled = on;
    if (on)
        workOutPointIfNone();
    return on ? registerBackupCallbacks() : removeBackupCallbacks();
}

// Switches constraint capture without touching the callbacks.
MStatus applyConstraintTempToggle(bool on) {
    session().constraintBackupEnabled = on;
    return MS::kSuccess;
}

MStatus applyThread(bool on) {
    motionArkSession& s = session();
    s.threadEnabled = on;
    if (on)
        s.pool.take();
    else
        s.pool.giveBack(2); // the takes of "-thread" and of "-enable" both go back
    return MS::kSuccess;
}

MStatus newRescuePointFlag(const FlagCall& call) {
    rescuePointStore& store = session().rescueStore;
    if (call.query) {
        // The folder in use; asking makes no new point (a new point folder is made when its
        // number is taken). Fails, as before, when the root cannot be made.
        MStatus status = createFolder(store.root());
        if (!status)
            return status;
        if (!store.ensurePoint())
            return MS::kFailure;
        MPxCommand::setResult(store.pointFolderPath());
        return MS::kSuccess;
    }
    return store.startNewPoint();
}

using S = motionArkSession;
constexpr MSyntax::MArgType kNone = MSyntax::kNoArg;
constexpr MSyntax::MArgType kBool = MSyntax::kBoolean;

// In declaration order. A query is answered by the first flag set in order of precedence;
// otherwise every flag set is applied in that order.
constexpr CommandFlag kFlags[] = {
    {"-en", "-enable", kBool, kNone, FlagMode::QueryAndEdit, 0,
     queryOrApply<&S::backupEnabled, applyEnable>},
    {"-dir", "-rootDirectory", MSyntax::kString, kNone, FlagMode::QueryAndEdit, 3,
     queryOrApply<&S::backupRoot, setRootDirectory>},
    {"-th", "-thread", kBool, kNone, FlagMode::QueryAndEdit, 4,
     queryOrApply<&S::threadEnabled, applyThread>},
    {"-new", "-newRescuePoint", kNone, kNone, FlagMode::QueryAndEdit, 5, newRescuePointFlag},
    {"-con", "-constraintBackUp", kBool, kNone, FlagMode::QueryAndEdit, 1,
     queryOrApply<&S::constraintBackupEnabled, setConstraintBackup>},
    {"-ctt", "-constraintTempToggle", kBool, kNone, FlagMode::QueryAndEdit, 2,
     queryOrApply<&S::constraintBackupEnabled, applyConstraintTempToggle>},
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
