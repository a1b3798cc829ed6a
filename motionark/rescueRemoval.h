// Removal of rescue folders for useRescue: only a scene folder directly under the backup root or
// a browse folder, or a point folder directly under such a scene folder, is ever removed.
#pragma once
#include <MStatus.h>
#include <MString.h>

// Removes the rescue folder at path (relative paths count from the working folder) with
// everything in it. The path must lie strictly inside backupRoot or one of the browseDirectory
// folders, hold no ".." part, reach its folder through no symbolic link below that root, and
// name a scene folder directly under the root or a point folder directly under a scene folder.
// A refused path sets refusal to the reason and removes nothing; a removal that fails for any
// other reason (no such folder, a file in its place) leaves refusal empty.
MStatus deleteRescueFolder(const MString& path, MString& refusal);
