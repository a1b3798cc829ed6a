// Kestrix zip archives and script package against the standard tools, in the same run:
//  - writing an archive of 200 files (4 MB) at level 9, against Info-ZIP "zip -9";
//  - extracting it, against Info-ZIP "unzip";
//  - opening a 5 MB package and loading one script, against reading the same file.
#include "AccessWords.h"
#include "EntryFile.h"
#include "FileUtils.h"
#include "PackageWriter.h"
#include "ZipArchive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Text-like data: words and numbers, compressible like scripts and scene files.
std::string sampleText(size_t size, unsigned seed) {
    static const char* words[] = {"global", "proc",  "string",  "int",     "float",
                                  "return", "print", "setAttr", "getAttr", "curve",
                                  "key",    "time",  "value",   "{",       "}",
                                  ";",      "\n",    "camera",  "node",    "$name"};
    std::mt19937 rng(seed);
    std::string out;
    out.reserve(size + 16);
    while (out.size() < size) {
        out += words[rng() % 20];
        out += ' ';
        if (rng() % 4 == 0)
            out += std::to_string(rng() % 100000) + " ";
    }
    out.resize(size);
    return out;
}

struct Workspace {
    fs::path root;
    std::vector<std::string> fullPaths, inZipPaths;
    Workspace() {
        root = fs::temp_directory_path() / ("kx-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "files");
        for (int i = 0; i < 200; ++i) {
            std::string rel = "dir" + std::to_string(i % 10) + "/file" + std::to_string(i) + ".txt";
            fs::create_directories((root / "files" / rel).parent_path());
            std::ofstream(root / "files" / rel, std::ios::binary) << sampleText(20971, i);
            fullPaths.push_back((root / "files" / rel).string());
            inZipPaths.push_back(rel);
        }
    }
    ~Workspace() { fs::remove_all(root); }
    std::string path(const std::string& rel) const { return (root / rel).string(); }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

bool writeArchive(const std::string& zip) {
    const auto& w = workspace();
    ZipArchive archive;
    std::string detail;
    if (!archive.open(zip, 1, detail))
        return false;
    bool ok = archive.addFiles(w.fullPaths, w.inZipPaths, detail);
    return archive.close(1, detail) && ok;
}

int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

void BM_WriteArchive_Kestrix(benchmark::State& state) {
    std::string zip = workspace().path("kestrix.zip");
    for (auto _ : state)
        if (!writeArchive(zip))
            state.SkipWithError("writing failed");
    state.SetBytesProcessed(state.iterations() * 200 * 20971);
}
BENCHMARK(BM_WriteArchive_Kestrix)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteArchive_InfoZip(benchmark::State& state) {
    const auto& w = workspace();
    std::string command =
        "cd '" + w.path("files") + "' && rm -f ../infozip.zip && zip -q -9 -r ../infozip.zip .";
    for (auto _ : state)
        if (run(command) != 0)
            state.SkipWithError("zip failed");
    state.SetBytesProcessed(state.iterations() * 200 * 20971);
}
BENCHMARK(BM_WriteArchive_InfoZip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Extract_Kestrix(benchmark::State& state) {
    std::string zip = workspace().path("kestrix-x.zip");
    writeArchive(zip);
    std::string out = workspace().path("out-kestrix");
    for (auto _ : state) {
        ZipArchive archive;
        std::string detail;
        bool ok = archive.open(zip, 0, detail) && archive.extractAll(out, detail);
        archive.close(0, detail);
        if (!ok)
            state.SkipWithError("extraction failed");
    }
}
BENCHMARK(BM_Extract_Kestrix)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Extract_InfoZip(benchmark::State& state) {
    std::string zip = workspace().path("kestrix-x.zip");
    writeArchive(zip);
    std::string command = "unzip -q -o '" + zip + "' -d '" + workspace().path("out-unzip") + "'";
    for (auto _ : state)
        if (run(command) != 0)
            state.SkipWithError("unzip failed");
}
BENCHMARK(BM_Extract_InfoZip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 5 MB package: one small script among larger ones.
const std::string& packagePath() {
    static std::string path = [] {
        std::vector<std::pair<std::string, std::vector<unsigned char>>> scripts;
        std::mt19937 rng(5);
        for (int i = 0; i < 50; ++i) {
            // Random bytes do not compress, so the package holds about 5 MB.
            std::vector<unsigned char> bytes(100 * 1024);
            for (auto& b : bytes)
                b = static_cast<unsigned char>(rng());
            scripts.emplace_back("scripts/big" + std::to_string(i) + ".mel", std::move(bytes));
        }
        std::string hello = "global proc benchHello() { print \"hello\\n\"; }\n";
        scripts.emplace_back("scripts/hello.mel",
                             std::vector<unsigned char>(hello.begin(), hello.end()));
        std::string p = workspace().path("Kestrix_Data.bin");
        std::string detail;
        writePackage(scripts, p, detail);
        return p;
    }();
    return path;
}

void BM_OpenPackageAndLoadScript(benchmark::State& state) {
    const std::string& path = packagePath();
    setenv("TMPDIR", workspace().root.c_str(), 1);
    for (auto _ : state) {
        unsigned char* block = nullptr;
        uint64_t size = 0;
        std::string detail, temp;
        ZipArchive archive;
        bool ok =
            readPackage(path.c_str(), block, size, callerReadAccessWord(), detail) &&
            archive.initFromMemory(block, size, detail) &&
            archive.extractEntryToTemp("scripts/hello.mel", callerWriteAccessWord(), temp, detail);
        if (!temp.empty())
            std::remove(temp.c_str());
        if (ZipArchive::isOpen(&archive, 0))
            archive.close(0, detail);
        delete[] block;
        if (!ok)
            state.SkipWithError("package load failed");
    }
    state.counters["package_bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(BM_OpenPackageAndLoadScript)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPackageFileOnly(benchmark::State& state) {
    const std::string& path = packagePath();
    for (auto _ : state) {
        unsigned char* block = nullptr;
        uint64_t size = 0;
        std::string detail;
        if (!readWholeFile(path.c_str(), block, size, detail))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(block);
        delete[] block;
    }
}
BENCHMARK(BM_ReadPackageFileOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
