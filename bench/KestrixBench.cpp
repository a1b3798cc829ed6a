// Kestrix zip archives and script package against the plain ways of doing the same work. Each
// comparison runs both sides in turn in every iteration and prints their mean times and the
// ratios Kestrix / other of wall-clock time (ratio) and of processor time (cpu_ratio), so a
// ratio always comes from one run of both sides:
//  - opening a package (5 MB and 100 MB) and loading one script, against reading the same file
//    with open, fstat and read (goal: 2x at 5 MB); whole_descramble_ratio is the same load with
//    the whole file descrambled first, as packages were read before. libzip_dates_ms is what
//    libzip's open spends converting the package's entry dates (the same calls, timed on their
//    own) and ratio_less_libzip_dates the ratio without it; the run ends with that figure and
//    the libzip in use;
//  - writing an archive of 200 files (4 MB) at level 9, against Info-ZIP "zip -9";
//  - extracting that archive over an existing tree, against Info-ZIP "unzip -o";
//  - the peak memory of writing an archive of two files of 10 MB and of 50 MB (a child
//    process per size, which reports its own peak).
// The files go to a new folder in TMPDIR; point TMPDIR at a real disk (the label names the
// folder's file system).
#include "AccessWords.h"
#include "EntryFile.h"
#include "PackageCodec.h"
#include "PackageWriter.h"
#include "ZipArchive.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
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

// Processor time (user and system) of this thread, and of the child processes waited for so
// far: on a busy machine these vary much less than the wall-clock times.
double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double childrenCpuSeconds() {
    struct rusage u;
    getrusage(RUSAGE_CHILDREN, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Wall-clock and processor times of both sides of one comparison.
struct Pair {
    double mine = 0, other = 0, mineCpu = 0, otherCpu = 0;
};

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
    if (!archive.openForWriting(zip, detail))
        return false;
    bool ok = archive.addFiles(fullPaths, inZipPaths, detail);
    return archive.close(detail) && ok;
}

int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Prints both sides' mean times and the ratios mine / other, of wall-clock time ("ratio")
// and of processor time ("cpu_ratio").
void reportPair(benchmark::State& state, const char* mine, const char* other, const Pair& p) {
    double n = static_cast<double>(state.iterations());
    state.counters[std::string(mine) + "_ms"] = 1000.0 * p.mine / n;
    state.counters[std::string(other) + "_ms"] = 1000.0 * p.other / n;
    state.counters["ratio"] = p.other > 0 ? p.mine / p.other : 0.0;
    state.counters["cpu_ratio"] = p.otherCpu > 0 ? p.mineCpu / p.otherCpu : 0.0;
    state.SetLabel(fileSystemName(workspace().root));
}

// Runs one side and adds its wall-clock and processor time; the other side is a command.
template <typename Fn> double timeMine(Fn&& fn, Pair& p, bool& ok) {
    double c0 = threadCpuSeconds();
    auto t0 = Clock::now();
    ok = fn();
    double wall = secondsSince(t0);
    p.mine += wall;
    p.mineCpu += threadCpuSeconds() - c0;
    return wall;
}

template <typename Fn> void timeOther(Fn&& fn, Pair& p, bool& ok, bool inProcess) {
    double c0 = inProcess ? threadCpuSeconds() : childrenCpuSeconds();
    auto t0 = Clock::now();
    ok = fn();
    p.other += secondsSince(t0);
    p.otherCpu += (inProcess ? threadCpuSeconds() : childrenCpuSeconds()) - c0;
}

// ---- Archive writing: Kestrix at level 9 against zip -9, the same 200 files.
void BM_Archive_KestrixVsZip9(benchmark::State& state) {
    const auto& w = workspace();
    std::string zip = w.path("kestrix.zip");
    std::string command =
        "cd '" + w.path("files") + "' && rm -f ../infozip.zip && zip -q -9 -r ../infozip.zip .";
    Pair p;
    bool ok = true;
    for (auto _ : state) {
        state.SetIterationTime(
            timeMine([&] { return writeArchive(zip, w.fullPaths, w.inZipPaths); }, p, ok));
        if (!ok)
            state.SkipWithError("writing failed");
        timeOther([&] { return run(command) == 0; }, p, ok, false);
        if (!ok)
            state.SkipWithError("zip failed");
    }
    reportPair(state, "kestrix", "zip9", p);
}
BENCHMARK(BM_Archive_KestrixVsZip9)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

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
        bool ok = archive.openForReading(zip, detail) && archive.extractAll(mineOut, detail);
        archive.close(detail);
        return ok;
    };
    // Both trees exist before the first measured run.
    if (!extract() || run(command) != 0) {
        state.SkipWithError("first extraction failed");
        return;
    }
    Pair p;
    bool ok = true;
    for (auto _ : state) {
        state.SetIterationTime(timeMine(extract, p, ok));
        if (!ok)
            state.SkipWithError("extraction failed");
        timeOther([&] { return run(command) == 0; }, p, ok, false);
        if (!ok)
            state.SkipWithError("unzip failed");
    }
    reportPair(state, "kestrix", "unzip", p);
}
BENCHMARK(BM_Extract_KestrixVsUnzipO)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

// ---- Extraction by names: 2 500 and 10 000 names given, out of an archive of 10 000 small
// entries, over the files of the run before. Each name is found through one index of the
// entries, so the time per name stays the same (the growth printed at the end: linear is 4x).
constexpr int kNamedEntries = 10000;
std::map<int, double> gExtractByNamesMs; // mean milliseconds per extraction, by names given

const std::string& namedEntriesArchive(std::vector<std::string>& names) {
    static std::string zip;
    static std::vector<std::string> all;
    if (zip.empty()) {
        std::string path = workspace().path("named.zip"), detail;
        ZipArchive writer;
        bool ok = writer.openForWriting(path, detail);
        for (int i = 0; ok && i < kNamedEntries; ++i) {
            all.push_back("d" + std::to_string(i % 100) + "/e" + std::to_string(i) + ".txt");
            std::string data = "entry " + std::to_string(i);
            ok = writer.addEntryBytes(all.back(),
                                      reinterpret_cast<const unsigned char*>(data.data()),
                                      data.size(), detail);
        }
        if (!ok || !writer.close(detail)) {
            std::fprintf(stderr, "writing the archive failed: %s\n", detail.c_str());
            std::exit(1);
        }
        zip = path;
    }
    names = all;
    return zip;
}

void BM_ExtractByNames(benchmark::State& state) {
    std::vector<std::string> names;
    const std::string& zip = namedEntriesArchive(names);
    names.resize(static_cast<size_t>(state.range(0)));
    std::string out = workspace().path("out-named");
    auto extract = [&] {
        ZipArchive archive;
        std::string detail;
        bool ok = archive.openForReading(zip, detail) && archive.extractListed(names, out, detail);
        archive.close(detail);
        return ok;
    };
    if (!extract()) { // the files are there before the first measured run
        state.SkipWithError("extraction failed");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool ok = extract();
        double wall = secondsSince(t0);
        state.SetIterationTime(wall);
        total += wall;
        if (!ok)
            state.SkipWithError("extraction failed");
    }
    double ms = 1000.0 * total / static_cast<double>(state.iterations());
    gExtractByNamesMs[static_cast<int>(state.range(0))] = ms;
    state.counters["names"] = static_cast<double>(state.range(0));
    state.counters["us_per_name"] = 1000.0 * ms / static_cast<double>(state.range(0));
}
BENCHMARK(BM_ExtractByNames)
    ->Arg(2500)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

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

// As the plug-in loads a package: the stored block read as it is, and libzip reading it through
// a source that descrambles only the ranges it reads. With wholeDescramble, the earlier way:
// the whole file descrambled as it is read, and libzip reading the plain block.
bool openPackageAndLoadScript(const std::string& path, bool wholeDescramble = false) {
    unsigned char* block = nullptr;
    uint64_t size = 0;
    std::string detail, temp;
    ZipArchive archive;
    bool read = wholeDescramble
                    ? readPackage(path.c_str(), block, size, readAccessWord(), detail)
                    : readStoredPackage(path.c_str(), block, size, readAccessWord(), detail);
    bool ok = read &&
              archive.initFromMemory(block, size, detail,
                                     wholeDescramble ? nullptr : descramblePackagePart) &&
              archive.extractEntryToTemp("scripts/hello.mel", writeAccessWord(), temp, detail);
    if (!temp.empty())
        std::remove(temp.c_str());
    if (ZipArchive::isOpen(&archive, ZipArchive::Mode::Reading))
        archive.close(detail);
    delete[] block;
    return ok;
}

// The entries of the package.
uint64_t packageEntries(const std::string& path) {
    unsigned char* block = nullptr;
    uint64_t size = 0;
    std::string detail;
    ZipArchive archive;
    std::vector<std::string> names;
    if (readStoredPackage(path.c_str(), block, size, readAccessWord(), detail) &&
        archive.initFromMemory(block, size, detail, descramblePackagePart))
        ZipArchive::listEntries(&archive, names, detail);
    archive.close(detail);
    delete[] block;
    return names.size();
}

// What libzip 1.7's open does for every entry of the central directory: the entry's DOS date
// and time to a calendar time through mktime, which looks at the time zone file each call
// while TZ is not set.
bool convertDatesAsLibzip(uint64_t entries) {
    for (uint64_t i = 0; i < entries; ++i) {
        std::tm t{};
        t.tm_isdst = -1;
        t.tm_year = 2026 - 1900;
        t.tm_mon = static_cast<int>(i % 12);
        t.tm_mday = 13;
        t.tm_hour = 10;
        benchmark::DoNotOptimize(std::mktime(&t));
    }
    return true;
}

// Per package size (MB): the mean load, plain read and date conversion times, in ms.
struct PackageFigures {
    double loadMs = 0, readMs = 0, datesMs = 0;
    uint64_t entries = 0;
};
std::map<int, PackageFigures> gPackageFigures;

void BM_Package_LoadVsPlainRead(benchmark::State& state) {
    const std::string& path = packagePath(static_cast<int>(state.range(0)));
    setenv("TMPDIR", workspace().root.c_str(), 1);
    // One round of both before measuring: the first load also builds the cipher tables and
    // reads the time zone file.
    if (!openPackageAndLoadScript(path) || !plainRead(path.c_str())) {
        state.SkipWithError("package load failed");
        return;
    }
    const uint64_t entries = packageEntries(path);
    Pair p, whole, dates;
    bool ok = true;
    for (auto _ : state) {
        state.SetIterationTime(timeMine([&] { return openPackageAndLoadScript(path); }, p, ok));
        if (!ok)
            state.SkipWithError("package load failed");
        timeOther([&] { return plainRead(path.c_str()); }, p, ok, true);
        if (!ok)
            state.SkipWithError("plain read failed");
        timeMine([&] { return openPackageAndLoadScript(path, true); }, whole, ok);
        if (!ok)
            state.SkipWithError("package load failed");
        timeMine([&] { return convertDatesAsLibzip(entries); }, dates, ok);
    }
    reportPair(state, "kestrix", "read", p);
    // The earlier way, whole-file descramble, against the same plain reads.
    state.counters["whole_descramble_ratio"] = p.other > 0 ? whole.mine / p.other : 0.0;
    double n = static_cast<double>(state.iterations());
    state.counters["libzip_dates_ms"] = 1000.0 * dates.mine / n;
    state.counters["ratio_less_libzip_dates"] = p.other > 0 ? (p.mine - dates.mine) / p.other : 0.0;
    gPackageFigures[static_cast<int>(state.range(0))] = {1000.0 * p.mine / n, 1000.0 * p.other / n,
                                                         1000.0 * dates.mine / n, entries};
    state.counters["package_MB"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_Package_LoadVsPlainRead)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);
BENCHMARK(BM_Package_LoadVsPlainRead)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// ---- Peak memory of writing an archive of two files of the given size (MB each), measured
// in a child process that does nothing else.
constexpr const char* kChildFlag = "--archive-child";

// The peak resident memory of this process image in kB (VmHWM: counted from the exec, unlike
// the rusage figure, which also holds what the forked process had before it).
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

int archiveChild(int argc, char** argv) {
    // kestrix_bench --archive-child ZIP FILE1 FILE2; prints the peak memory in kB.
    if (argc != 5)
        return 2;
    std::vector<std::string> full{argv[3], argv[4]}, inZip{"one.bin", "two.bin"};
    bool ok = writeArchive(argv[2], full, inZip);
    std::printf("%ld\n", peakResidentKb());
    return ok ? 0 : 1;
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
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe failed");
            break;
        }
        pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl("/proc/self/exe", "kestrix_bench", kChildFlag, zip.c_str(), one.c_str(),
                  two.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string text;
        char buffer[64];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            state.SkipWithError("the archive child failed");
        state.SetIterationTime(secondsSince(t0));
        peakKb = std::max(peakKb, std::atol(text.c_str()));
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
    if (gExtractByNamesMs.count(2500) && gExtractByNamesMs.count(10000))
        std::printf("extraction by names: 2 500 names %.1f ms, 10 000 names %.1f ms: %.2fx "
                    "(linear: 4x)\n",
                    gExtractByNamesMs[2500], gExtractByNamesMs[10000],
                    gExtractByNamesMs[10000] / gExtractByNamesMs[2500]);
    // What the package ratio still holds besides the read and the ranges descrambled.
    Dl_info where{};
    dladdr(reinterpret_cast<void*>(&zip_libzip_version), &where);
    std::printf("libzip %s from %s, Debian's libzip4 package: its open converts every entry's "
                "DOS date and time to a calendar time (mktime, which looks at the time zone file "
                "each call), part of the package load's remaining cost.\n",
                zip_libzip_version(), where.dli_fname ? where.dli_fname : "the system");
    for (const auto& [megabytes, f] : gPackageFigures)
        if (f.readMs > 0)
            std::printf("package %d MB: load %.3f ms = %.2fx the plain read (%.3f ms); libzip's "
                        "date conversion of its %llu entries %.3f ms of it; without it %.2fx\n",
                        megabytes, f.loadMs, f.loadMs / f.readMs, f.readMs,
                        static_cast<unsigned long long>(f.entries), f.datesMs,
                        (f.loadMs - f.datesMs) / f.readMs);
    benchmark::Shutdown();
    return 0;
}
