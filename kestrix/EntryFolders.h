// The folders of an extracted entry: made and opened one part at a time from the folder the
// archive is extracted to down, never through a symbolic link, and the test whether a file
// already there may be replaced. Reasons are texts that follow an entry name in a detail.
#pragma once
#include <files/FileSystem.h>

#include <memory>
#include <string>
#include <vector>

// The parts of an entry name between "/" separators, without empty and "." parts. "\\" is a
// character of a part like any other: it separates nothing on this system.
std::vector<std::string> entryNameParts(const std::string& name);

// Opens the folder (the working folder when empty), making it and its missing parents first,
// then makes each missing part below it and opens the last one. The folder is the caller's
// choice and is reached as its path says, links included; below it, nullptr with the reason
// when a part is a symbolic link, is not a folder or can't be made. `folder` is also the text
// of the folder in reasons.
std::unique_ptr<files::Folder> openEntryFolder(const std::string& folder,
                                               const std::vector<std::string>& parts,
                                               std::string& reason);

// Whether the regular file of the info may be replaced: the user's own file with the owner's
// write bit, or, for a process without privileges, a file the system lets it write. A
// read-only file and another user's file are refused with the reason; `shown` is its text.
bool mayReplaceFile(const files::Info& info, const std::string& shown, std::string& reason);
