#include "motionArkCmd.h"

#include "constraintRescue.h"
#include "curveBackup.h"
#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"

#include <MArgDatabase.h>
#include <MGlobal.h>
#include <MThreadPool.h>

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

// Reads a flag's one boolean argument; false status ends the command.
MStatus boolArgument(const MArgDatabase& db, const char* flag, bool& value) {
    return db.getFlagArgument(flag, 0, value);
}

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

    bool set = db.isFlagSet("-en", &status);
    if (!status)
        return status;
    if (set) {
        if (query) {
            setResult(backupEnabled);
            return MS::kSuccess;
        }
        bool on = false;
        if (!(status = boolArgument(db, "-en", on)))
            return status;
        backupEnabled = on;
        status = on ? registerBackupCallbacks() : removeBackupCallbacks();
        if (!status)
            return status;
    }

    set = db.isFlagSet("-con", &status);
    if (!status)
        return status;
    if (set) {
        if (query) {
            setResult(constraintBackupEnabled);
            return MS::kSuccess;
        }
        bool on = false;
        if (!(status = boolArgument(db, "-con", on)))
            return status;
        if (!(status = setConstraintBackup(on)))
            return status;
    }

    set = db.isFlagSet("-ctt", &status);
    if (!status)
        return status;
    if (set) {
        if (query) {
            setResult(constraintBackupEnabled);
            return MS::kSuccess;
        }
        bool on = false;
        if (!(status = boolArgument(db, "-ctt", on)))
            return status;
        constraintBackupEnabled = on;
        setConstraintRescueFlag(on);
    }

    set = db.isFlagSet("-dir", &status);
    if (!status)
        return status;
    if (set) {
        if (query) {
            setResult(backupRoot);
            return MS::kSuccess;
        }
        MString root;
        if (!(status = db.getFlagArgument("-dir", 0, root)))
            return status;
        setRootDirectory(root);
    }

    set = db.isFlagSet("-th", &status);
    if (!status)
        return status;
    if (set) {
        if (query) {
            setResult(threadEnabled);
            return MS::kSuccess;
        }
        bool on = false;
        if (!(status = boolArgument(db, "-th", on)))
            return status;
        threadEnabled = on;
        if (on) {
            MThreadPool::init();
        } else {
            MThreadPool::release();
            MThreadPool::release();
        }
    }

    set = db.isFlagSet("-new", &status);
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
