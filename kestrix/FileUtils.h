// File and path helpers of the suite loader: temporary names, path parts, folder creation,
// integer text and whole-file reads and writes. Paths are 8-bit text; "/" and "\\" both
// separate path parts.
#pragma once
#include <cstdint>
#include <string>

// A fresh name "<temp folder>/~KX<unique>" whose file does not exist, or "" on failure. The
// temp folder is TMPDIR, else /tmp. A folder that others may write to without the sticky bit
// is not used (another user could swap a file in it between its write and its use): /tmp is
// used instead, and "" when that is no better.
std::string tempFilePath();
// Creates "<temp folder>/~KX<unique>.<name>" in one exclusive create (owner only, links never
// followed) and gives its descriptor and path. When the temp folder or the create fails, it
// falls back to createPrivateFile on tempFilePath() + "." + name, with its failures and texts.
bool createPrivateTempFile(const std::string& name, int& fd, std::string& path,
                           std::string& detail);
std::string dirName(const std::string& path);
std::string baseName(const std::string& path);
std::string stemName(const std::string& path);
std::string extensionOf(const std::string& path);
// Creates the folder and its missing parents through the file system; true unless the folder
// text is empty (a folder that can't be made shows up when a file in it is opened).
bool makeDir(const std::string& folder, std::string& detail);
// makeDir on the folder part of the path (the path itself when it ends with "/").
bool makeDirFor(const std::string& path, std::string& detail);
std::string intToString(int32_t value);
// Reads the whole regular file into a new[] block the caller frees with delete[]. Anything but
// a regular file (a folder, a pipe, a device) is refused without waiting on it.
bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail);
// The same, handing every piece to `piece` (its bytes, offset, count and the file's size) right
// after it was read, while it is still in the processor's cache.
using ReadPieceFn = void (*)(unsigned char* bytes, uint64_t offset, uint64_t count, uint64_t total);
bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail,
                   ReadPieceFn piece);
bool writeWholeFile(const char* path, const unsigned char* data, uint64_t size,
                    std::string& detail);
// Writes all bytes to the open descriptor at the file position, going on after short writes
// and interruptions; the descriptor's own position does not move.
bool writeAllAt(int fd, const void* data, uint64_t size, uint64_t at);
// Writes all bytes to the open descriptor and closes it; the path names it in the detail.
bool writeAllAndClose(int fd, const char* path, const unsigned char* data, uint64_t size,
                      std::string& detail);
// Creates the file only when nothing (no file, folder or link) has that name yet, readable
// and writable by the owner alone; links at the name are never followed. The descriptor is
// open for writing; the caller writes through it and closes it.
bool createPrivateFile(const char* path, int& fd, std::string& detail);

// Replacing a file whole: the new content goes to a new file in the same folder, which is
// renamed over the path only once it is complete, so the path always holds either the old or
// the new content, and a link at the path is replaced, never written through.
// A name for such a file: ".<file name>.~KX<random>" in the folder of the path. Nothing is made.
std::string siblingTempName(const std::string& path);
// Creates the new file for writing (O_EXCL, links never followed) under a sibling name, with
// the permissions a file newly created at the path would get, or those (and the owner) of the
// regular file there now. Gives the descriptor, or -1 with errno set.
int createReplacementFile(const std::string& path, std::string& tempPath);
// The same for the file name in the open folder: the new file's name in that folder.
int createReplacementFileAt(int folderFd, const std::string& name, std::string& tempName);
// Renames the finished new file over the path; when that fails the new file is removed.
bool commitReplacementFile(const std::string& tempPath, const std::string& path);

// Formats a failure text with one path in place of "%s".
std::string formatDetail(const char* format, const std::string& path);
