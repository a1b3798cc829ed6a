#include "EntryFile.h"

#include "AccessWords.h"
#include "FileUtils.h"
#include "PackageCodec.h"
#include "ZipArchive.h"

#include <cstdio>
#include <vector>

bool readPackage(const char* path, unsigned char*& block, uint64_t& size,
                 const std::string& accessWord, std::string& detail) {
    detail.clear();
    if (accessWord != readAccessWord()) {
        detail = "You have no access to read the package to memory!";
        return false;
    }
    bool ok = readWholeFile(path, block, size, detail);
    if (ok && size > 0)
        descramblePackage(block, size);
    return ok;
}

bool writeEntryFile(const char* path, unsigned char* data, uint64_t size,
                    const std::string& accessWord, std::string& detail) {
    detail.clear();
    if (accessWord != writeAccessWord()) {
        detail = "You have no access to write the source from memory!";
        return false;
    }
    if (data != nullptr && size > 0) {
        if (size < minimumEntryLength) {
            detail = "The script entry holds " + std::to_string(size) +
                     " bytes, too few to decipher (at least " + std::to_string(minimumEntryLength) +
                     " are needed).";
            return false;
        }
        decipherEntry(data, size);
    }
    return writeWholeFile(path, data, size, detail);
}

bool ZipArchive::extractEntryToTemp(const std::string& entryPath, const std::string& accessWord,
                                    std::string& tempPath, std::string& detail) {
    tempPath.clear();
    if (accessWord != writeAccessWord()) {
        detail = "You have no access to write the source from memory!";
        return false;
    }
    std::vector<unsigned char> bytes;
    bool hasData = false;
    if (entryPath.empty() || entryPath.back() != '/') {
        bool found = false;
        std::string readDetail;
        if (!readEntry(entryPath, true, bytes, found, readDetail) && !found)
            return false;
        // An entry that is there but can't be read gives no data, like a folder entry.
        hasData = found && readDetail.empty();
    }
    std::string path = std::string(tempFilePath()) + "." + baseName(entryPath);
    if (!createPrivateFile(path.c_str(), detail))
        return false;
    // An empty entry still has data: it becomes an empty script file.
    unsigned char none = 0;
    unsigned char* data = !hasData ? nullptr : bytes.empty() ? &none : bytes.data();
    bool ok = writeEntryFile(path.c_str(), data, hasData ? bytes.size() : 0, accessWord, detail);
    if (!ok) {
        std::remove(path.c_str());
        return false;
    }
    tempPath = path;
    return ok;
}
