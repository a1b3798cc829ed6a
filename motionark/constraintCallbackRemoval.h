// Removal of the constraint backup's host callbacks, whose ids live in
// constraintNodeCallbackIds (node-added callbacks in entries 0 and 1, then three per watched
// node) and constraintSceneCallbackIds (two slots).
#pragma once
#include <MStatus.h>

// Mode 0: every node callback, then the list is emptied. Mode 1: only the per-node callbacks
// (entry 2 on); the two node-added ids stay. Mode 2 and above: the two scene callbacks; their
// slots are set to 0. The first removal that fails ends the operation with a failure, and the
// entries not reached keep their ids.
MStatus removeConstraintRescueCallback(unsigned int mode);
