// The backup plug-in's state, shared by its commands, callbacks and writing task: one session,
// made when the plug-in is loaded and ended when it is unloaded. Everything here is used on the
// host's main thread; the writing task reads the root and the point folder only while the main
// thread waits for it.
#pragma once
#include "pendingCurveIndex.h"
#include "rescuePointStore.h"
#include "sessionCallbacks.h"
#include "threadPoolHold.h"

#include <MObjectArray.h>
#include <MString.h>

// The line separator of every text the plug-in builds.
inline constexpr const char* newLine = "\n";
// The host event under which both idle callbacks are registered.
inline constexpr const char* idleEventName = "idle";

class motionArkSession {
  public:
    motionArkSession() = default;
    motionArkSession(const motionArkSession&) = delete;
    motionArkSession& operator=(const motionArkSession&) = delete;

    // Makes the session (a new one in place of any earlier) and ends it.
    static void begin();
    static void end();

    // The roots useRescue searches: browseDirectory, which takes the backup root while empty.
    const MString& browseRoots();

    // Backup switched on ("-enable"); every backup callback does nothing while it is false.
    bool backupEnabled = false;
    // The value of "-thread".
    bool threadEnabled = false;
    // The value of "-constraintBackUp" and "-constraintTempToggle"; the constraint callbacks
    // act only while both it and backupEnabled are set.
    bool constraintBackupEnabled = false;
    // The backup root folder, ending with "/" once set.
    MString backupRoot;
    // The folder, or folders joined by ">", that useRescue searches.
    MString browseDirectory;

    // Edited curves waiting for the next idle moment, and the index that finds them.
    MObjectArray pendingCurves;
    pendingCurveIndex pendingIndex;
    // Constraint nodes waiting for the next idle moment.
    MObjectArray pendingConstraints;

    // Scene folder, rescue point and browse lists, under backupRoot.
    rescuePointStore rescueStore{backupRoot};
    // Every host callback registered.
    sessionCallbacks callbacks;
    // The takes of the host's thread pool; what is still held goes back with the session.
    threadPoolHold pool;
};

// The session in use; only between motionArkSession::begin and end.
motionArkSession& session();
