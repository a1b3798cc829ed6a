// What useRescue does with the store: gather the rescue points under the browse roots, list
// the backup files of chosen points, and describe single points and files.
#pragma once
#include "rescuePointStore.h"

#include <MStringArray.h>

// Rebuilds the store's points from every point folder of every scene folder whose name begins
// with prefix, under each of the roots (joined by ">"), keeping points dated since sinceDate (0
// keeps all); sorted by date number, ties in gathering order. Labels use the short date text.
void initializeAllPoints(rescuePointStore& store, const MString& roots, const MString& prefix,
                         double sinceDate);
// Rebuilds the store's used files from the ".anic" and ".cons" files of the point folders.
void initializeUsed(rescuePointStore& store, const MStringArray& folders);
// 1 for a point folder (a name holding five or more digits, in a scene folder), 2 for a scene
// folder (of a scene on a drive, or of a scene whose path has no drive), 0 for anything else.
int classifyRescuePath(const MString& path);
// Adds a point folder, or every point folder of a scene folder, in date order.
bool addRescuePoints(rescuePointStore& store, const MString& path);
void insertRescuePoint(rescuePointStore& store, const MString& path);
// "shot010.ma  Save:00004" for .../shot010{ma}D$%.../00004.
MString pointLabel(const MString& path);
MString pointDateText(double date);
// True when the path is no regular file that can be opened, or the file begins with "DELETED".
bool isDeletedFile(const MString& path);
// Object name and attribute name of a ".anic" file's "anim" line; empty for a deleted file and
// for a file whose first 64 KB do not hold the six words of the head.
MStringArray readAnicHead(const MString& path);
