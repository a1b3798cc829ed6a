// The folders of an extracted entry: made and opened one part at a time from the folder the
// archive is extracted to down, never through a symbolic link, and the test whether a file
// already there may be replaced. Reasons are texts that follow an entry name in a detail.
#pragma once
#include <string>
#include <sys/stat.h>
#include <vector>

// The parts of an entry name between "/" separators, without empty and "." parts. "\\" is a
// character of a part like any other: it separates nothing on this system.
std::vector<std::string> entryNameParts(const std::string& name);

// Opens the folder (the working folder when empty), making it and its missing parents first.
// The folder is the caller's choice and is reached as its path says, links included. -1 with
// the reason when it can't be opened.
int openExtractionRoot(const std::string& folder, std::string& reason);

// Makes each missing part below the open folder and opens the last one; -1 with the reason
// when a part is a symbolic link, is not a folder or can't be made. `shown` is the text of the
// open folder in reasons. The open folder stays open.
int openFoldersBelow(int rootFd, const std::string& shown, const std::vector<std::string>& parts,
                     std::string& reason);

// Whether the regular file `name` in the open folder, of attributes st, may be replaced: the
// user's own file with the owner's write bit, or, for a process without privileges, a file the
// system lets it write. A read-only file and another user's file are refused with the reason.
bool mayReplaceFileAt(int folderFd, const std::string& name, const struct stat& st,
                      const std::string& shown, std::string& reason);
