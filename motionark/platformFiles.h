// The few file-system services the backup plug-in needs beyond the host: disk space, file
// times, removing a folder tree and writing text files in the stored line-break form. All go
// through the plug-in's file system (files::fileSystem()). Paths and names are the host's 8-bit
// text here (MString::asChar()) and are converted to and from the file system's UTF-8 on the way
// (files::fromHostText, files::toHostText): on Windows the host's text is in the system's ANSI
// code page, elsewhere it is UTF-8 already.
#pragma once
#include <files/FileSystem.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platformFiles {

// The path with every folder separator as "/": on Windows "\\" separates folders as "/" does
// and becomes "/"; elsewhere "\\" is a character of a name and the path stays as it is. The
// work is done on the file system's UTF-8 form, where a byte "\\" is always that character (in
// a double-byte code page it may be the second byte of another).
std::string withForwardSlashes(const std::string& path);

// The path made absolute against the working folder and cut into parts by the system's rules
// (absolutePath::partsOf), root first, each part as the host's text. The cutting is done on the
// UTF-8 form, so that a "\\" byte inside a double-byte character cuts nothing. False with the
// reason when the path cannot be made absolute, or a part (of the working folder) holds a
// character the host's text cannot hold.
bool absoluteParts(const std::string& path, std::vector<std::string>& parts, std::string& reason);

// Total free bytes of the disk that holds the path. False when the query fails.
bool freeDiskBytes(const std::string& path, unsigned long long& bytes);

// The free-space test: the byte count in single precision, divided by 1024 twice, is at least
// 100. So 104857600 bytes pass, 104857592 fail, and counts just below that round up and pass.
bool isEnoughFreeSpace(unsigned long long bytes);

// The path's last write in local time: year, month 1-12, day, hour, minute, second.
bool lastWriteLocal(const std::string& path, int parts[6]);

// Whether a folder can be listed: Missing when nothing is at the path, Unreadable when listing
// it fails (no permission, an input/output error, a file in its place); reason then holds the
// system's text.
using ListState = files::ListState;
ListState folderListState(const std::string& path, std::string& reason);

// Creates the folder (not its parents) only when nothing is at the path yet. exists tells a
// folder or file already there from other failures.
bool makeNewFolder(const std::string& path, bool& exists);

// What removeBelow did.
using RemoveOutcome = files::RemoveOutcome;

// Removes the folder root/parts[0]/.../parts[n-1] and everything in it. The root is opened as
// given; every part below it is looked at without following links: a link among the parts
// before the last refuses the removal (LinkOnTheWay), and a last part that is a link to a folder
// is removed as a link, its target untouched. Inside the folder, links are removed, never
// followed.
RemoveOutcome removeBelow(const std::string& root, const std::vector<std::string>& parts);

// Reads at most limit bytes from the start of a regular file (a link to one counts). False when
// the path cannot be opened or is no regular file: a folder, a device or a pipe is never read,
// and opening it neither blocks nor waits for a writer.
bool readFileHead(const std::string& path, std::size_t limit, std::string& bytes);

// The names of the folder's entries that are folders (a link to a folder counts), sorted by
// their bytes as the host's "getFileList" sorts them; "." and ".." are left out. Each entry is
// read once with the type its folder listing gives; a link, an entry of unknown type, or any
// entry when the folder text does not end with "/", is tested at folder + name. An empty folder
// text lists the working folder. A folder whose name the host's text cannot hold (a character
// outside the system's code page) is left out and counted in unnamed. False when the folder
// can't be listed.
bool listSubFolderNames(const std::string& folder, std::vector<std::string>& names,
                        std::size_t* unnamed = nullptr);

// Replaces the file with the pieces, one after the other, every "\n" stored as "\r\n". The bytes
// go to a temporary file in the same folder, which is renamed over the file only when all were
// stored; a file written over keeps the earlier file's mode. False, leaving the file as it was,
// when a folder or a read-only file is at the path, or the bytes could not all be stored.
// hadEarlier: whether anything was at the path before.
bool writeTextFile(const std::string& path, std::initializer_list<std::string_view> pieces,
                   bool* hadEarlier = nullptr);

// The same for a text already in the stored form: the text and then the tail are stored as
// they are, with one call.
bool writeStoredFile(const std::string& path, std::string_view text, std::string_view tail,
                     bool* hadEarlier = nullptr);

} // namespace platformFiles
