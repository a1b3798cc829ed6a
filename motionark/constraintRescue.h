// The constraint backup: per-node callbacks on created constraints, the queue of created,
// changed and renamed constraints (and pair blends, which stand for the constraint that feeds
// them), its idle handler, and the "DELETED" marker written at once for removed constraints and
// the old names of renamed ones.
#pragma once
#include <MNodeMessage.h>
#include <MObject.h>
#include <MPlug.h>
#include <MStatus.h>
#include <MString.h>

// Appends the node to pendingConstraints unless it is queued already.
void queueConstraintNode(const MObject& node);
// Registers the node-added callbacks for "constraint" and "pairBlend" (when no callback of the
// nodes is registered) and the before-open and before-new callbacks (each when it is not
// registered). The status is that of the last registration tried.
MStatus addConstraintRescueCallback();
// Writes "DELETED" and a line break into the ".cons" file of that stem (consFileStem) in the
// current point folder, at once, so that constraints sharing a short name mark only their own
// file. Does nothing while constraint backup is not active.
MStatus writeDeletedConsFile(const MString& stem);

// Captures and writes the waiting constraints at once, as the idle handler would.
void flushPendingConstraints();

void onConstraintAdded(MObject& node, void* clientData);
void onPairBlendAdded(MObject& node, void* clientData);
void onConstraintAttrChanged(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug& otherPlug,
                             void* clientData);
void onConstraintRenamed(MObject& node, const MString& previousName, void* clientData);
void onConstraintRemoved(MObject& node, void* clientData);
void onSceneLeavingConstraints(void* clientData);
void onConstraintIdle(void* clientData);
// What the idle handler does; while no rescue point is known the constraints wait, and leaving
// (the scene changes) drops them with an error instead.
void writePendingConstraints(bool leaving);
