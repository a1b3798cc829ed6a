// Folder, file-date, free-space and name helpers of the backup plug-in.
#pragma once
#include <MIntArray.h>
#include <MStatus.h>
#include <MString.h>
#include <MStringArray.h>

// text with find replaced: a leading or trailing occurrence is only cut off, otherwise every
// occurrence is replaced. Any empty argument gives "".
MString replaceAll(const MString& text, const MString& find, const MString& with);

// The path with a "/" at its end, added where it has none (on Windows a closing "\\" counts as
// one); an empty path gives "/".
MString withClosingSlash(const MString& path);

// Creates the folder and its missing parents through the host command "sysFile -md"; an empty
// path fails.
MStatus createFolder(const MString& path);
// The names of the folder's entries, files and folders, without paths, as the host lists them
// ("getFileList -fld"); the folder text is used as given.
MStringArray listFolder(const MString& folder);
// Whether the path is a folder ("filetest -d").
bool isFolder(const MString& path);
// The names of the folder's entries that are folders (a link to one counts), in the host's
// listing order (sorted by their bytes), read in one listing of the folder; the folder text is
// used as given, so it ends with "/". Folders whose names the host's text cannot hold are left
// out with a warning that names the folder listed and counts them.
MStringArray listSubFolders(const MString& folder);

// [year, month, day, hour, minute, second] of the path's last write in local time; empty when
// the path is not found.
MIntArray fileTimeParts(const MString& path);
// The last write as a date number whose digits read YYYYMMDD.hhmmss; 0 when not found.
double fileDateNumber(const MString& path);
// The date number of time parts as fileTimeParts gives them; 0 for fewer than six parts.
double dateNumberOf(const MIntArray& parts);

// Whether the disk of the path has at least 100 MB free; false when the query fails.
bool hasFreeSpace(const MString& path);
