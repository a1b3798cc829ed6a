/*
 * Gates package reads and entry writes behind access words, then hands the bytes to the whole-file
 * helpers. readPackage descrambles each piece as readWholeFile delivers it, and readStoredPackage
 * keeps the stored bytes. Both writeEntryFile overloads share decipherForWriting, which checks the
 * write word and deciphers the entry in place before any byte reaches the file.
 */
#include "EntryFile.h"

#include "AccessWords.h"
#include "FileUtils.h"
#include "PackageCodec.h"

bool readPackage(const char* path, unsigned char*& block, uint64_t& size,
                 const std::string& accessWord, std::string& detail) {
    detail.clear();
    // The word is checked before the file is touched, so a refused call leaves block and size as
    // the caller passed them.
    if (accessWord != readAccessWord()) {
        detail = "You have no access to read the package to memory!";
        return false;
    }
    // The whole-file scramble is undone piece by piece as the file is read: one pass over
    // the block, in place.
    return readWholeFile(path, block, size, detail, descramblePackagePart);
}

bool readStoredPackage(const char* path, unsigned char*& block, uint64_t& size,
                       const std::string& accessWord, std::string& detail) {
    detail.clear();
    if (accessWord != readAccessWord()) {
        detail = "You have no access to read the package to memory!";
        return false;
    }
    return readWholeFile(path, block, size, detail);
}

namespace {

// The write word's check and the decipher step; false with the detail set when refused.
bool decipherForWriting(unsigned char* data, uint64_t size, const std::string& accessWord,
                        std::string& detail) {
    detail.clear();
    if (accessWord != writeAccessWord()) {
        detail = "You have no access to write the source from memory!";
        return false;
    }
    // Null or empty data passes through unchanged: the path overload then makes a folder or
    // reports null data, and the file overload refuses null data below.
    if (data != nullptr && size > 0) {
        if (size < minimumEntryLength) {
            detail = "The script entry holds " + std::to_string(size) +
                     " bytes, too few to decipher (at least " + std::to_string(minimumEntryLength) +
                     " are needed).";
            return false;
        }
        // Deciphering happens in the caller's buffer, so from here on the data holds the plain
        // bytes even if the write then fails.
        decipherEntry(data, size);
    }
    return true;
}

} // namespace

bool writeEntryFile(const char* path, unsigned char* data, uint64_t size,
                    const std::string& accessWord, std::string& detail) {
    if (!decipherForWriting(data, size, accessWord, detail))
        return false;
    return writeWholeFile(path, data, size, detail);
}

bool writeEntryFile(files::NewFile& file, const char* path, unsigned char* data, uint64_t size,
                    const std::string& accessWord, std::string& detail) {
    if (!decipherForWriting(data, size, accessWord, detail))
        return false;
    if (data == nullptr) {
        detail = "The memory data is NULL.";
        return false;
    }
    if (!file.append(data, static_cast<std::size_t>(size)) || !file.commit()) {
        detail = formatDetail("Error writing the file: \"%s\".", path ? path : "");
        return false;
    }
    return true;
}
