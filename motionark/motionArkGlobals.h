// The backup plug-in's global state, shared by its commands, callbacks and writing task.
// Everything here is used on the host's main thread; the writing task reads backupRoot and
// rescueStore only while the main thread waits for it.
#pragma once
#include "rescuePointStore.h"

#include <MCallbackIdArray.h>
#include <MObjectArray.h>
#include <MString.h>
#include <MTypes.h>

// Backup switched on ("-enable"); every backup callback does nothing while it is false.
extern bool backupEnabled;
// The value of "-thread".
extern bool threadEnabled;
// The value of "-constraintBackUp" and "-constraintTempToggle".
extern bool constraintBackupEnabled;
// The idle callback of the curve road; 0 when none is registered.
extern MCallbackId curveIdleCallbackId;
// Edited curves waiting for the next idle moment.
extern MObjectArray pendingCurves;
// Scene folder, rescue point and browse lists.
extern rescuePointStore rescueStore;
// The line separator of every text the plug-in builds.
extern MString newLine;
// The host event under which both idle callbacks are registered.
extern MString idleEventName;
// The seven backup callbacks, one slot each; a slot is set to 0, never removed.
extern MCallbackIdArray backupCallbackIds;
// The backup root folder.
extern MString backupRoot;
// The idle callback of the constraint road; 0 when none is registered.
extern MCallbackId constraintIdleCallbackId;
// The constraint callbacks' copy of constraintBackupEnabled.
extern bool constraintRescueEnabled;
// The node-added callbacks of the constraint backup and the callbacks per constraint node.
extern MCallbackIdArray constraintNodeCallbackIds;
// The two scene callbacks of the constraint backup.
extern MCallbackIdArray constraintSceneCallbackIds;
// Constraint nodes waiting for the next idle moment.
extern MObjectArray pendingConstraints;
// The folder, or folders joined by ">", that useRescue searches.
extern MString browseDirectory;
