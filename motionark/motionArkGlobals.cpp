// Definitions of the backup plug-in's globals. Plain values are zero before anything runs; the
// objects are built in the order written here and destroyed in reverse when the library unloads.
#include "motionArkGlobals.h"

#include <MCallbackIdArray.h>
#include <MObjectArray.h>

bool backupEnabled = false;
bool threadEnabled = false;
bool constraintBackupEnabled = false;
MCallbackId curveIdleCallbackId = 0;
MCallbackId constraintIdleCallbackId = 0;
bool constraintRescueEnabled = false;

MString newLine("\n");
MCallbackIdArray backupCallbackIds(7, 0);
MObjectArray pendingCurves;
rescuePointStore rescueStore;
MString backupRoot;
MString idleEventName("idle");
MCallbackIdArray constraintNodeCallbackIds;
MCallbackIdArray constraintSceneCallbackIds(2, 0);
MObjectArray pendingConstraints;
MString browseDirectory;
