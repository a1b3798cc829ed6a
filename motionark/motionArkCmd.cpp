#include "motionArkCmd.h"

#include "constraintRescue.h"
#include "curveBackup.h"
#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"

#include <MArgDatabase.h>
#include <MGlobal.h>
#include <MThreadPool.h>

#include <type_traits>

void* motionArk::creator() {
    return new motionArk;
}

MSyntax motionArk::newSyntax() {
    MSyntax syntax;
    syntax.enableQuery(true);
    syntax.enableEdit(true);
    // A flag that cannot be added leaves the later ones out.
    if (!syntax.addFlag("-en", "-enable", MSyntax::kBoolean))
        return syntax;
    if (!syntax.addFlag("-dir", "-rootDirectory", MSyntax::kString))
        return syntax;
    if (!syntax.addFlag("-th", "-thread", MSyntax::kBoolean))
        return syntax;
    if (!syntax.addFlag("-new", "-newRescuePoint"))
        return syntax;
    if (!syntax.addFlag("-con", "-constraintBackUp", MSyntax::kBoolean))
        return syntax;
    syntax.addFlag("-ctt", "-constraintTempToggle", MSyntax::kBoolean);
    return syntax;
}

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

void setRootDirectory(MString root) {
    // The free space is checked on the root in use before the change.
    if (!rootHasFreeSpace())
        MGlobal::displayWarning(
            "The freespace of the target disk partion is less than 100MB. But I set it anyway.");
    if (root.length() == 0)
        return;
    if (root.asChar()[root.length() - 1] != '/')
        root += "/";
    backupRoot = root;
}

} // namespace

// Query: the first flag set, in the order below, gives the result. Edit: every flag set is
// applied in that order.
MStatus motionArk::doIt(const MArgList& args) {
    MStatus status;
    MArgDatabase db(syntax(), args, &status);
    if (!status)
        return status;
    bool query = db.isQuery(&status);
    if (!status)
        return status;

    // A flag that is set either answers a query with its current value, which ends the command,
    // or reads its argument, of the same type, and applies it.
    bool answered = false;
    auto handleFlag = [&](const char* flag, const auto& current, auto apply) -> MStatus {
        MStatus flagStatus;
        bool set = db.isFlagSet(flag, &flagStatus);
        if (!flagStatus || !set)
            return flagStatus;
        if (query) {
            setResult(current);
            answered = true;
            return MS::kSuccess;
        }
        std::decay_t<decltype(current)> value{};
        if (!(flagStatus = db.getFlagArgument(flag, 0, value)))
            return flagStatus;
        return apply(value);
    };

    status = handleFlag("-en", backupEnabled, [](bool on) {
        backupEnabled = on;
        return on ? registerBackupCallbacks() : removeBackupCallbacks();
    });
    if (!status || answered)
        return status;

    status = handleFlag("-con", constraintBackupEnabled, setConstraintBackup);
    if (!status || answered)
        return status;

    status = handleFlag("-ctt", constraintBackupEnabled, [](bool on) {
        constraintBackupEnabled = on;
        setConstraintRescueFlag(on);
        return MStatus(MS::kSuccess);
    });
    if (!status || answered)
        return status;

    status = handleFlag("-dir", backupRoot, [](const MString& root) {
        setRootDirectory(root);
        return MStatus(MS::kSuccess);
    });
    if (!status || answered)
        return status;

    status = handleFlag("-th", threadEnabled, [](bool on) {
        threadEnabled = on;
        if (on) {
            MThreadPool::init();
        } else {
            MThreadPool::release();
            MThreadPool::release();
        }
        return MStatus(MS::kSuccess);
    });
    if (!status || answered)
        return status;

    bool set = db.isFlagSet("-new", &status);
    if (!status)
        return status;
    if (set) {
        if (query) {
            status = rescueStore.nextRescuePoint(false);
            if (!status)
                return status;
            setResult(backupRoot + rescueStore.currentPointFolder() + "/");
            return MS::kSuccess;
        }
        // A new point number also becomes the folder the next backups go to.
        status = rescueStore.nextRescuePoint(true);
        if (status)
            rescueStore.pointFolder = rescueStore.sceneFolderName + "/" + rescueStore.pointNumber;
        return status;
    }
    return MS::kSuccess;
}
