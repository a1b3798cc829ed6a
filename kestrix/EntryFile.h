// Reading the package file into memory and writing one deciphered script entry to a file.
#pragma once
#include <files/FileSystem.h>

#include <cstdint>
#include <string>

// Reads the package file whole and undoes its whole-file scramble. The block is new[]-allocated.
bool readPackage(const char* path, unsigned char*& block, uint64_t& size,
                 const std::string& accessWord, std::string& detail);
// Reads the package file whole as it is stored, scrambled; the archive reads it through
// descramblePackagePart. The block is new[]-allocated.
bool readStoredPackage(const char* path, unsigned char*& block, uint64_t& size,
                       const std::string& accessWord, std::string& detail);
// Deciphers the entry bytes in place and writes them to the path.
bool writeEntryFile(const char* path, unsigned char* data, uint64_t size,
                    const std::string& accessWord, std::string& detail);
// The same, written to a file just created at the path and committed; the path only names the
// file in the detail.
bool writeEntryFile(files::NewFile& file, const char* path, unsigned char* data, uint64_t size,
                    const std::string& accessWord, std::string& detail);
