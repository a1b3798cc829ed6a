// The curve backup road: the seven backup callbacks that "-enable" registers, the queue of
// edited curves and the idle handler that captures them and hands them to the writing task.
#pragma once
#include <MObjectArray.h>
#include <MStatus.h>

// "-enable" true: registers every backup callback whose slot is empty. Fails at the first
// registration that fails; the slots filled before it stay registered.
MStatus registerBackupCallbacks();
// "-enable" false: removes every registered backup callback, then gives the thread pool back.
// The first removal that fails is reported and ends the removal with its failure.
MStatus removeBackupCallbacks();

// Slot 0: queues each edited curve once and makes sure the idle handler is registered.
void onCurveEdited(MObjectArray& editedCurves, void* clientData);
// The idle handler: captures the pending curves, writes them and unregisters itself.
void onCurveIdle(void* clientData);
// What the idle handler does. While no rescue point is known the curves wait for a later idle
// moment; leaving (the scene changes) drops them with an error instead.
void writePendingCurves(bool leaving);
// Captures and writes what waits for the idle handlers, curves then constraints, into the
// current point at once, and removes the idle callbacks: before the scene changes, when backup
// is switched off and at unload, so that nothing of a scene is lost or reaches another's point.
void flushPendingBackups();
// After open, new and save: a new rescue point for the scene.
void onSceneChanged(void* clientData);
// Before new, before open and at exit: writes what waits (flushPendingBackups) and clears the
// thread flag.
void onSceneLeaving(void* clientData);
