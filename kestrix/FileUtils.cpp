#include "FileUtils.h"

#include <boost/nowide/fstream.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool endsWithSlash(const std::string& path) {
    return !path.empty() && path.back() == '/';
}

std::string::size_type lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A folder where a file made by this user stays this user's until removed: one nobody else
// may write to, or one with the sticky bit (only a file's owner may rename or remove it).
bool isSafeTempFolder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return true; // no folder: making the file there fails by itself
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

// TMPDIR when set and safe, else /tmp when safe; "" when neither is.
std::string tempFolder() {
    const char* env = std::getenv("TMPDIR");
    if (env && *env) {
        std::string folder = withoutTrailingSlashes(env);
        if (isSafeTempFolder(folder))
            return folder;
    }
    return isSafeTempFolder("/tmp") ? "/tmp" : "";
}

} // namespace

std::string formatDetail(const char* format, const std::string& path) {
    // The text grows with the path; nothing is cut.
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += path;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string tempFilePath() {
    std::string folder = tempFolder();
    if (folder.empty()) {
        std::printf("GetTempPath failed with error %d.\n", EACCES);
        return "";
    }
    std::string pattern = folder + "/~KXXXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::printf("GetTempFileName failed with error %d.\n", errno);
        return "";
    }
    close(fd);
    ::unlink(pattern.c_str());
    return pattern;
}

bool createPrivateTempFile(const std::string& name, int& fd, std::string& path,
                           std::string& detail) {
    detail.clear();
    std::string folder = tempFolder();
    if (!folder.empty()) {
        std::string suffix = "." + name;
        std::string pattern = folder + "/~KXXXXXXX" + suffix;
        // The name's random part and the file come from one create with O_EXCL.
        fd = mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
        if (fd >= 0) {
            path = pattern;
            return true;
        }
    }
    path = tempFilePath() + "." + name;
    return createPrivateFile(path.c_str(), fd, detail);
}

std::string dirName(const std::string& path) {
    std::string copy = path;
    if (endsWithSlash(copy))
        copy.pop_back();
    auto pos = lastSeparator(copy);
    if (pos == std::string::npos || pos == 0)
        return "";
    return copy.substr(0, pos);
}

std::string baseName(const std::string& path) {
    std::string copy = path;
    if (endsWithSlash(copy))
        copy.pop_back();
    auto pos = lastSeparator(copy);
    return pos == std::string::npos ? copy : copy.substr(pos + 1);
}

std::string stemName(const std::string& path) {
    std::string base = baseName(path);
    if (base.empty() || endsWithSlash(path))
        return base;
    auto dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

std::string extensionOf(const std::string& path) {
    if (path.empty() || endsWithSlash(path))
        return "";
    auto dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot + 1);
}

bool makeDir(const std::string& folder, std::string& detail) {
    detail.clear();
    if (folder.empty()) {
        detail = "The dir parameter is empty.";
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(folder), ec);
    return true;
}

bool makeDirFor(const std::string& path, std::string& detail) {
    detail.clear();
    std::string folder = endsWithSlash(path) ? path.substr(0, path.size() - 1) : dirName(path);
    if (folder.empty()) {
        detail = "The dir parameter is empty.";
        return false;
    }
    makeDir(folder, detail);
    return true;
}

std::string intToString(int32_t value) {
    return std::to_string(value);
}

bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail) {
    return readWholeFile(path, block, size, detail, nullptr);
}

bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail,
                   ReadPieceFn piece) {
    detail.clear();
    block = nullptr;
    size = 0;
    std::string p = path ? path : "";
    if (endsWithSlash(p))
        return true;
    // Not blocking: opening a pipe with no writer would wait forever. A regular file reads the
    // same either way.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        detail = formatDetail("Unable open the file: \"%s\" to read.", p);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        detail = formatDetail("The file: \"%s\" is not a regular file.", p);
        return false;
    }
    if (st.st_size == 0) {
        ::close(fd);
        detail = formatDetail("The file: \"%s\" is empty.", p);
        return false;
    }
    auto length = static_cast<uint64_t>(st.st_size);
    // Every byte is read over, so the block is not cleared first.
    auto* data = new (std::nothrow) unsigned char[static_cast<std::size_t>(length)];
    if (!data) {
        ::close(fd);
        detail = formatDetail("Not enough memory to read the file: \"%s\".", p);
        return false;
    }
    // Pieces small enough to stay in the cache until the piece function has seen them.
    constexpr uint64_t pieceBytes = 512 * 1024;
    uint64_t done = 0;
    while (done < length) {
        uint64_t want = length - done;
        if (piece && want > pieceBytes)
            want = pieceBytes;
        ssize_t n = ::read(fd, data + done, static_cast<std::size_t>(want));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (piece)
            piece(data + done, done, static_cast<uint64_t>(n), length);
        done += static_cast<uint64_t>(n);
    }
    ::close(fd);
    if (done != length) {
        delete[] data;
        detail = formatDetail("Error reading the file: \"%s\".", p);
        return false;
    }
    block = data;
    size = length;
    return true;
}

bool writeWholeFile(const char* path, const unsigned char* data, uint64_t size,
                    std::string& detail) {
    detail.clear();
    std::string p = path ? path : "";
    if (data == nullptr) {
        if (endsWithSlash(p))
            return makeDirFor(p, detail);
        detail = "The memory data is NULL.";
        return false;
    }
    boost::nowide::ofstream out(p.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out.good()) {
        out.close();
        detail = formatDetail("Unable open the file: \"%s\" to write.", p);
        return false;
    }
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (out.bad()) {
        out.close();
        detail = formatDetail("Error writing the file: \"%s\".", p);
        return false;
    }
    out.close();
    return true;
}

bool writeAllAt(int fd, const void* data, uint64_t size, uint64_t at) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::pwrite(fd, bytes, static_cast<std::size_t>(size), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<uint64_t>(n);
        at += static_cast<uint64_t>(n);
    }
    return true;
}

bool writeAllAndClose(int fd, const char* path, const unsigned char* data, uint64_t size,
                      std::string& detail) {
    detail.clear();
    // The descriptor is that of a new file: its bytes start at position 0.
    bool ok = writeAllAt(fd, data, size, 0);
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        detail = formatDetail("Error writing the file: \"%s\".", path ? path : "");
    return ok;
}

bool createPrivateFile(const char* path, int& fd, std::string& detail) {
    detail.clear();
    fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        detail = formatDetail("Unable to create the temporary file: \"%s\" (the name is taken).",
                              path ? path : "");
        return false;
    }
    return true;
}

std::string siblingTempName(const std::string& path) {
    auto pos = lastSeparator(path);
    std::string folder = pos == std::string::npos ? "" : path.substr(0, pos + 1);
    std::string base = pos == std::string::npos ? path : path.substr(pos + 1);
    // Room for the dot and the suffix within the longest file name.
    if (base.size() > 200)
        base.resize(200);
    unsigned char random[8] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        auto t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        t ^= static_cast<uint64_t>(::getpid()) << 32;
        std::memcpy(random, &t, sizeof random);
    }
    static const char digits[] = "0123456789abcdef";
    std::string suffix;
    for (unsigned char b : random) {
        suffix += digits[b >> 4];
        suffix += digits[b & 15];
    }
    return folder + "." + base + ".~KX" + suffix;
}

namespace {

// Gives the new file the permissions, and where the process may, the owner of the regular
// file it will replace (a link there passes nothing on).
void takeOverAttributes(int fd, const struct stat& old) {
    if (!S_ISREG(old.st_mode))
        return;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        // Only a privileged process may hand a file to another owner; otherwise the
        // replacement stays the writer's.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
    }
    ::fchmod(fd, old.st_mode & 07777);
}

} // namespace

int createReplacementFile(const std::string& path, std::string& tempPath) {
    tempPath.clear();
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        std::string name = siblingTempName(path);
        // Mode 0666 as a stream would create the file: the umask applies.
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            tempPath = name;
        else if (errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        return -1;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0)
        takeOverAttributes(fd, st);
    return fd;
}

int createReplacementFileAt(int folderFd, const std::string& name, std::string& tempName) {
    tempName.clear();
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        std::string candidate = siblingTempName(name);
        fd = ::openat(folderFd, candidate.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            tempName = candidate;
        else if (errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        takeOverAttributes(fd, st);
    return fd;
}

bool commitReplacementFile(const std::string& tempPath, const std::string& path) {
    if (::rename(tempPath.c_str(), path.c_str()) == 0)
        return true;
    int error = errno;
    ::unlink(tempPath.c_str());
    errno = error;
    return false;
}
