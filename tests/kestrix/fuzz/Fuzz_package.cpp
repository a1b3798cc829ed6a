// Fuzzes opening a script package from its stored bytes and extracting its scripts.
#include "AccessWords.h"
#include "FileUtils.h"
#include "PackageCodec.h"
#include "ZipArchive.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path temp = [] {
        fs::path dir = fs::temp_directory_path() / ("kx-fuzz-package-" + std::to_string(getpid()));
        fs::create_directories(dir);
        setenv("TMPDIR", dir.c_str(), 1);
        static const fs::path removeAtExit = dir;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removeAtExit, ec);
        });
        return dir;
    }();
    // Read as the plug-in reads it: the stored block, descrambled range by range as libzip
    // reads it. The wholly descrambled block must open and list the same.
    std::vector<unsigned char> block(data, data + size);
    std::vector<unsigned char> whole = block;
    descramblePackage(whole.data(), whole.size());
    ZipArchive archive, wholeArchive;
    std::string detail;
    bool opened = archive.initFromMemory(block.data(), block.size(), detail, descramblePackagePart);
    if (opened != wholeArchive.initFromMemory(whole.data(), whole.size(), detail))
        __builtin_trap();
    if (!opened)
        return 0;
    std::vector<std::string> names, wholeNames;
    ZipArchive::listEntries(&archive, names, detail);
    ZipArchive::listEntries(&wholeArchive, wholeNames, detail);
    if (names != wholeNames)
        __builtin_trap();
    wholeArchive.close(detail);
    for (size_t i = 0; i < names.size() && i < 8; ++i) {
        ZipArchive::hasEntry(&archive, baseName(names[i]), detail);
        std::string tempPath;
        archive.extractEntryToTemp(names[i], writeAccessWord(), tempPath, detail);
        if (!tempPath.empty())
            std::remove(tempPath.c_str());
    }
    archive.close(detail);
    // No temporary file may be left behind.
    if (!fs::is_empty(temp))
        __builtin_trap();
    return 0;
}
