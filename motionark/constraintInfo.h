// Capture of pending constraint and pair-blend nodes as ".cons" texts for the writing task.
#pragma once
#include <MObjectArray.h>
#include <MStringArray.h>

// (path, text) pairs in list order for the current point folder. A pair blend is captured as
// the constraint that feeds it. Some nodes end the capture (see the source); the pairs
// gathered until then are returned.
MStringArray GetConstraintInfo(const MObjectArray& nodes);
