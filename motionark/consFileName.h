// The file name of a constraint's ".cons" backup. A constraint whose short name no other node
// shares keeps its name, with every ":" as "@"; constraints that share a short name (under
// different parents) are told apart by their shortest unique DAG path, with "|" as "%" and ":"
// as "@", as "grpA%leg%leg_parentConstraint1".
#pragma once
#include <MObject.h>
#include <MString.h>

// The stem (the file name without ".cons") of the node named name.
MString consFileStem(const MObject& node, const MString& name);
// The stem the node had before it was renamed from previousName: the shared form when another
// node still has that short name.
MString previousConsFileStem(const MObject& node, const MString& previousName);
