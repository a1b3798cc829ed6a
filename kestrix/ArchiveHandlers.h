// The archive operations of the Kestrix command: open and close with the host's error lines,
// and writing, listing and extracting zip archive files.
#pragma once
#include "ZipArchive.h"

#include <MStringArray.h>

// Opens the archive for reading or writing (mode Reading or Writing).
MStatus openArchive(ZipArchive& archive, const std::string& path, ZipArchive::Mode mode,
                    std::string& detail);
// Ends reading, or finalizes writing, as the archive was opened.
MStatus closeArchive(ZipArchive& archive, std::string& detail);
MStatus listArchive(const MString& zipPath, MStringArray& names);
MStatus unzipArchive(const MString& zipPath, const MString& folder, const MStringArray& entryNames);
// objects: pairs (file path, path in the archive).
MStatus archiveFiles(const MString& zipPath, const MStringArray& objects);
