// The tool's own cursors, made from the cursor files (".cur") that ship next to the plug-in.
// This is the plug-in's one platform seam for cursors: the host API makes a cursor from a file
// only on some platforms, while every platform has the bitmap constructor, so the files are
// read here and handed to the host as bitmaps.
#pragma once
#include <MCursor.h>
#include <MString.h>

// The folder the cursor files are read from: the plug-in's own, given at load.
void setCursorFolder(const MString& folder);

// The cursor of a file in that folder; the host's default cursor when the file is missing or
// is not a monochrome cursor of at most 64 x 64 pixels.
MCursor cursorFromFile(const MString& fileName);
