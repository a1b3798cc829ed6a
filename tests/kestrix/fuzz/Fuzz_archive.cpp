// Fuzzes listing and extracting a zip archive file; nothing may be written outside the
// target folder.
#include "ZipArchive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The folder is made once per process and named by its id. The static copy lets the
    // capture-less lambda that atexit needs reach the path.
    static const fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("kx-fuzz-archive-" + std::to_string(getpid()));
        fs::create_directories(dir / "box");
        static const fs::path removeAtExit = dir;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removeAtExit, ec);
        });
        return dir;
    }();
    const fs::path box = root / "box"; // everything of one run stays in here
    const fs::path zip = box / "in.zip";
    const fs::path out = box / "out";
    {
        // Truncation drops the previous run's bytes.
        std::ofstream f(zip, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ZipArchive archive;
    std::string detail;
    if (archive.openForReading(zip.string(), detail)) {
        std::vector<std::string> names;
        ZipArchive::listEntries(&archive, names, detail);
        archive.extractAll(out.string(), detail);
        if (!names.empty())
            archive.extractEntry(names[0], (out / "one").string(), detail);
        archive.close(detail);
    }
    // After any run the root may hold only box, and box only in.zip and out; anything else traps.
    for (const auto& e : fs::directory_iterator(root))
        if (e.path() != box)
            __builtin_trap(); // written outside the target
    for (const auto& e : fs::directory_iterator(box))
        if (e.path() != zip && e.path() != out)
            __builtin_trap();
    std::error_code ec;
    // The error code keeps a failed removal from throwing, and the removal gives the next run an
    // empty out.
    fs::remove_all(out, ec);
    return 0;
}
