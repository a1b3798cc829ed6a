// File and path helpers of the suite loader: temporary names, path parts, folder creation,
// integer text and whole-file reads and writes. Paths are 8-bit text; "/" and "\\" both
// separate path parts. The text results stay valid until the same operation runs again.
#pragma once
#include <cstdint>
#include <string>

// A fresh name "<temp folder>/~KX<unique>" whose file does not exist, or "" on failure. The
// temp folder is TMPDIR, else /tmp.
const char* tempFilePath();
const char* dirName(const std::string& path);
const char* baseName(const std::string& path);
const char* stemName(const std::string& path);
const char* extensionOf(const std::string& path);
// Creates the folder and its missing parents through the file system; true unless the folder
// text is empty (a folder that can't be made shows up when a file in it is opened).
bool makeDir(const std::string& folder, std::string& detail);
// makeDir on the folder part of the path (the path itself when it ends with "/").
bool makeDirFor(const std::string& path, std::string& detail);
const char* intToString(int32_t value);
// Reads the whole file into a new[] block the caller frees with delete[].
bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail);
bool writeWholeFile(const char* path, const unsigned char* data, uint64_t size,
                    std::string& detail);
// Creates the file only when nothing (no file, folder or link) has that name yet, readable
// and writable by the owner alone; links at the name are never followed.
bool createPrivateFile(const char* path, std::string& detail);

// Formats a failure text with one path in place of "%s".
std::string formatDetail(const char* format, const std::string& path);
