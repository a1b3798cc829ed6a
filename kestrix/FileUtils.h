// File and path helpers of the suite loader: path parts, folder creation, integer text and
// whole-file reads and writes, through the plug-in's file system (files::fileSystem()). Paths
// are 8-bit text; "/" and "\\" both separate path parts.
#pragma once
#include <cstdint>
#include <string>

std::string baseName(const std::string& path);
std::string stemName(const std::string& path);
std::string extensionOf(const std::string& path);
// Creates the folder and its missing parents through the file system; true unless the folder
// text is empty (a folder that can't be made shows up when a file in it is opened).
bool makeDir(const std::string& folder, std::string& detail);
std::string intToString(int32_t value);
// Reads the whole regular file into a new[] block the caller frees with delete[]. Anything but
// a regular file (a folder, a pipe, a device) is refused without waiting on it.
bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail);
// The same, handing every piece to `piece` (its bytes, offset, count and the file's size) right
// after it was read, while it is still in the processor's cache.
using ReadPieceFn = void (*)(unsigned char* bytes, uint64_t offset, uint64_t count, uint64_t total);
bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail,
                   ReadPieceFn piece);
// Replaces the file at the path whole with the bytes, through a new file beside it renamed over
// it; a path ending with "/" and no data makes that folder.
bool writeWholeFile(const char* path, const unsigned char* data, uint64_t size,
                    std::string& detail);
// Formats a failure text with one path in place of "%s".
std::string formatDetail(const char* format, const std::string& path);
