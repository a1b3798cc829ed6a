// Kestrix zip archives and script package against the plain ways of doing the same work. Each
// comparison runs both sides in turn in every iteration and prints their totals and the ratio
// (Kestrix time / other time), so a ratio always comes from one run of both sides:
//  - opening a package (5 MB and 100 MB) and loading one script, against reading the same file
//    with open, fstat and read;
//  - writing an archive of 200 files (4 MB) at level 9, against Info-ZIP "zip -9";
//  - extracting that archive over an existing tree, against Info-ZIP "unzip -o";
//  - the peak memory of writing an archive of two large files (a child process per size).
// The files go to a new folder in TMPDIR; point TMPDIR at a real disk (the label names the
// folder's file system).
#include "AccessWords.h"
#include "EntryFile.h"
#include "PackageWriter.h"
#include "ZipArchive.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFiles = 200;
constexpr size_t kFileBytes = 20971; // 200 files, 4 MB

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

std::string fileSystemName(const fs::path& folder) {
    struct statfs s;
    if (statfs(folder.c_str(), &s) != 0)
        return "unknown file system";
    switch (static_cast<unsigned long>(s.f_type)) {
    case 0xEF53:
        return "ext4";
    case 0x01021994:
        return "tmpfs";
    case 0x9123683E:
        return "btrfs";
    case 0x58465342:
        return "xfs";
    case 0x794c7630:
        return "overlayfs";
    default:
        return "file system 0x" + [&] {
            char b[32];
            std::snprintf(b, sizeof b, "%lx", static_cast<unsigned long>(s.f_type));
            return std::string(b);
        }();
    }
}

struct Workspace {
    fs::path root;
    std::vector<std::string> fullPaths, inZipPaths;
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "kx-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        root = pattern;
        for (int i = 0; i < kFiles; ++i) {
            std::string rel = "dir" + std::to_string(i % 10) + "/file" + std::to_string(i) + ".txt";
            fs::create_directories((root / "files" / rel).parent_path());
            std::ofstream(root / "files" / rel, std::ios::binary) << sampleText(kFileBytes, i);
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

bool writeArchive(const std::string& zip, const std::vector<std::string>& fullPaths,
                  const std::vector<std::string>& inZipPaths) {
    ZipArchive archive;
    std::string detail;
    if (!archive.open(zip, 1, detail))
        return false;
    bool ok = archive.addFiles(fullPaths, inZipPaths, detail);
    return archive.close(1, detail) && ok;
}

int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

void reportPair(benchmark::State& state, const char* mine, double mineSeconds, const char* other,
                double otherSeconds) {
    double n = static_cast<double>(state.iterations());
    state.counters[std::string(mine) + "_ms"] = 1000.0 * mineSeconds / n;
    state.counters[std::string(other) + "_ms"] = 1000.0 * otherSeconds / n;
    state.counters["ratio"] = otherSeconds > 0 ? mineSeconds / otherSeconds : 0.0;
    state.SetLabel(fileSystemName(workspace().root));
}

// ---- Archive writing: Kestrix at level 9 against zip -9, the same 200 files.
void BM_Archive_KestrixVsZip9(benchmark::State& state) {
    const auto& w = workspace();
    std::string zip = w.path("kestrix.zip");
    std::string command =
        "cd '" + w.path("files") + "' && rm -f ../infozip.zip && zip -q -9 -r ../infozip.zip .";
    double mine = 0, other = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!writeArchive(zip, w.fullPaths, w.inZipPaths))
            state.SkipWithError("writing failed");
        double a = secondsSince(t0);
        t0 = Clock::now();
        if (run(command) != 0)
            state.SkipWithError("zip failed");
        double b = secondsSince(t0);
        mine += a;
        other += b;
        state.SetIterationTime(a);
    }
    reportPair(state, "kestrix", mine, "zip9", other);
}
BENCHMARK(BM_Archive_KestrixVsZip9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// ---- Extraction over an existing tree: Kestrix against unzip -o, the same archive.
void BM_Extract_KestrixVsUnzipO(benchmark::State& state) {
    const auto& w = workspace();
    std::string zip = w.path("extract.zip");
    if (!writeArchive(zip, w.fullPaths, w.inZipPaths)) {
        state.SkipWithError("writing the archive failed");
        return;
    }
    std::string mineOut = w.path("out-kestrix");
    std::string command = "unzip -q -o '" + zip + "' -d '" + w.path("out-unzip") + "'";
    auto extract = [&] {
        ZipArchive archive;
        std::string detail;
        bool ok = archive.open(zip, 0, detail) && archive.extractAll(mineOut, detail);
        archive.close(0, detail);
        return ok;
    };
    // Both trees exist before the first measured run.
    if (!extract() || run(command) != 0) {
        state.SkipWithError("first extraction failed");
        return;
    }
    double mine = 0, other = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!extract())
            state.SkipWithError("extraction failed");
        double a = secondsSince(t0);
        t0 = Clock::now();
        if (run(command) != 0)
            state.SkipWithError("unzip failed");
        double b = secondsSince(t0);
        mine += a;
        other += b;
        state.SetIterationTime(a);
    }
    reportPair(state, "kestrix", mine, "unzip", other);
}
BENCHMARK(BM_Extract_KestrixVsUnzipO)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

// ---- Package open and one script load, against a plain read of the same file.
// A package of about size MB: one small script among larger ones of random (incompressible)
// bytes.
const std::string& packagePath(int megabytes) {
    static std::map<int, std::string> paths;
    auto it = paths.find(megabytes);
    if (it != paths.end())
        return it->second;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> scripts;
    std::mt19937 rng(5);
    int count = megabytes * 10;
    for (int i = 0; i < count; ++i) {
        std::vector<unsigned char> bytes(100 * 1024);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rng());
        scripts.emplace_back("scripts/big" + std::to_string(i) + ".mel", std::move(bytes));
    }
    std::string hello = "global proc benchHello() { print \"hello\\n\"; }\n";
    scripts.emplace_back("scripts/hello.mel",
                         std::vector<unsigned char>(hello.begin(), hello.end()));
    std::string p = workspace().path("Kestrix_Data_" + std::to_string(megabytes) + ".bin");
    std::string detail;
    if (!writePackage(scripts, p, detail)) {
        std::fprintf(stderr, "writing the package failed: %s\n", detail.c_str());
        std::exit(1);
    }
    return paths.emplace(megabytes, p).first->second;
}

// The floor: open, fstat, read the whole file into a new block through system calls.
bool plainRead(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    size_t size = ok ? static_cast<size_t>(st.st_size) : 0;
    auto* block = ok ? new unsigned char[size] : nullptr;
    size_t done = 0;
    while (ok && done < size) {
        ssize_t n = ::read(fd, block + done, size - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(block);
    delete[] block;
    return ok;
}

bool openPackageAndLoadScript(const std::string& path) {
    unsigned char* block = nullptr;
    uint64_t size = 0;
    std::string detail, temp;
    ZipArchive archive;
    bool ok = readPackage(path.c_str(), block, size, callerReadAccessWord(), detail) &&
              archive.initFromMemory(block, size, detail) &&
              archive.extractEntryToTemp("scripts/hello.mel", callerWriteAccessWord(), temp,
                                         detail);
    if (!temp.empty())
        std::remove(temp.c_str());
    if (ZipArchive::isOpen(&archive, 0))
        archive.close(0, detail);
    delete[] block;
    return ok;
}

void BM_Package_LoadVsPlainRead(benchmark::State& state) {
    const std::string& path = packagePath(static_cast<int>(state.range(0)));
    setenv("TMPDIR", workspace().root.c_str(), 1);
    double mine = 0, other = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!openPackageAndLoadScript(path))
            state.SkipWithError("package load failed");
        double a = secondsSince(t0);
        t0 = Clock::now();
        if (!plainRead(path.c_str()))
            state.SkipWithError("plain read failed");
        double b = secondsSince(t0);
        mine += a;
        other += b;
        state.SetIterationTime(a);
    }
    reportPair(state, "kestrix", mine, "read", other);
    state.counters["package_MB"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_Package_LoadVsPlainRead)
    ->Arg(5)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

// ---- Peak memory of writing an archive of two files of the given size (MB each), measured
// in a child process that does nothing else.
constexpr const char* kChildFlag = "--archive-child";

int archiveChild(int argc, char** argv) {
    // kestrix_bench --archive-child ZIP FILE1 FILE2
    if (argc != 5)
        return 2;
    std::vector<std::string> full{argv[3], argv[4]}, inZip{"one.bin", "two.bin"};
    return writeArchive(argv[2], full, inZip) ? 0 : 1;
}

void BM_ArchivePeakMemory(benchmark::State& state) {
    const auto& w = workspace();
    size_t bytes = static_cast<size_t>(state.range(0)) << 20;
    std::string one = w.path("big1.bin"), two = w.path("big2.bin");
    for (const auto& f : {one, two}) {
        std::ofstream out(f, std::ios::binary | std::ios::trunc);
        for (size_t done = 0; done < bytes; done += 1 << 20)
            out << sampleText(1 << 20, static_cast<unsigned>(done >> 20) + (f == one ? 0 : 7));
    }
    std::string zip = w.path("big.zip");
    long peakKb = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            execl("/proc/self/exe", "kestrix_bench", kChildFlag, zip.c_str(), one.c_str(),
                  two.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            state.SkipWithError("the archive child failed");
        state.SetIterationTime(secondsSince(t0));
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["input_MB"] = static_cast<double>(2 * state.range(0));
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    fs::remove(one);
    fs::remove(two);
    fs::remove(zip);
}
BENCHMARK(BM_ArchivePeakMemory)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0)
        return archiveChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
