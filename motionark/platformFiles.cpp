#include "platformFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platformFiles {

bool freeDiskBytes(const std::string& path, unsigned long long& bytes) {
    struct statvfs info {};
    if (path.empty() || statvfs(path.c_str(), &info) != 0)
        return false;
    // Every free block, not only those available to this user.
    bytes = static_cast<unsigned long long>(info.f_bfree) * info.f_frsize;
    return true;
}

bool isEnoughFreeSpace(unsigned long long bytes) {
    float megabytes = static_cast<float>(bytes);
    megabytes *= 1.0f / 1024.0f;
    megabytes *= 1.0f / 1024.0f;
    return megabytes >= 100.0f;
}

bool lastWriteLocal(const std::string& path, int parts[6]) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return false;
    std::time_t written = info.st_mtime;
    std::tm local{};
    if (!localtime_r(&written, &local))
        return false;
    parts[0] = local.tm_year + 1900;
    parts[1] = local.tm_mon + 1;
    parts[2] = local.tm_mday;
    parts[3] = local.tm_hour;
    parts[4] = local.tm_min;
    parts[5] = local.tm_sec;
    return true;
}

ListState folderListState(const std::string& path, std::string& reason) {
    DIR* dir = ::opendir(path.c_str());
    if (dir) {
        errno = 0;
        while (::readdir(dir)) {
        }
        int error = errno;
        ::closedir(dir);
        if (error == 0)
            return ListState::Listable;
        reason = std::strerror(error);
        return ListState::Unreadable;
    }
    if (errno == ENOENT)
        return ListState::Missing;
    reason = std::strerror(errno);
    return ListState::Unreadable;
}

bool makeNewFolder(const std::string& path, bool& exists) {
    exists = false;
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    exists = errno == EEXIST;
    return false;
}

namespace {

// Removes the folder "name" in the open folder parent and everything in it, opening each level
// without following links, so nothing outside the folder is ever reached.
bool removeTreeAt(int parent, const std::string& name) {
    int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // The names first: removing entries while the folder is read may skip some.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string n = entry->d_name;
        if (n != "." && n != "..")
            names.push_back(std::move(n));
    }
    bool removed = true;
    for (const std::string& n : names) {
        struct stat info {};
        if (::fstatat(fd, n.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            removed = false;
            continue;
        }
        if (S_ISDIR(info.st_mode))
            removed = removeTreeAt(fd, n) && removed;
        else
            removed = ::unlinkat(fd, n.c_str(), 0) == 0 && removed;
    }
    ::closedir(dir);
    return removed && ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

} // namespace

RemoveOutcome removeBelow(const std::string& root, const std::vector<std::string>& parts) {
    if (root.empty() || parts.empty())
        return RemoveOutcome::Failed;
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? RemoveOutcome::Missing : RemoveOutcome::Failed;
    RemoveOutcome outcome = RemoveOutcome::Failed;
    std::size_t i = 0;
    for (; i + 1 < parts.size(); ++i) {
        int next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            struct stat info {};
            if (::fstatat(fd, parts[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                outcome = errno == ENOENT ? RemoveOutcome::Missing : RemoveOutcome::Failed;
            else if (S_ISLNK(info.st_mode))
                outcome = RemoveOutcome::LinkOnTheWay;
            else if (!S_ISDIR(info.st_mode))
                outcome = RemoveOutcome::NotAFolder;
            ::close(fd);
            return outcome;
        }
        ::close(fd);
        fd = next;
    }
    const char* last = parts[i].c_str();
    struct stat own {};
    if (::fstatat(fd, last, &own, AT_SYMLINK_NOFOLLOW) != 0) {
        outcome = errno == ENOENT ? RemoveOutcome::Missing : RemoveOutcome::Failed;
    } else if (S_ISLNK(own.st_mode)) {
        // Only a link to a folder stands for a rescue folder; the link goes, its target stays.
        struct stat target {};
        if (::fstatat(fd, last, &target, 0) != 0 || !S_ISDIR(target.st_mode))
            outcome = RemoveOutcome::NotAFolder;
        else
            outcome = ::unlinkat(fd, last, 0) == 0 ? RemoveOutcome::Removed : RemoveOutcome::Failed;
    } else if (!S_ISDIR(own.st_mode)) {
        outcome = RemoveOutcome::NotAFolder;
    } else {
        outcome = removeTreeAt(fd, parts[i]) ? RemoveOutcome::Removed : RemoveOutcome::Failed;
    }
    ::close(fd);
    return outcome;
}

namespace {

// Writes all bytes to the descriptor, going on after short writes and interruptions.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Random bytes for temporary names: one generator for the process, seeded once from the
// system, so a backup of many files costs no system call per name. Names need only rarely
// clash; the exclusive open below settles any clash.
bool randomBytes(unsigned char* out, std::size_t count) {
    static std::atomic<std::uint64_t> state{0};
    static std::atomic<bool> seeded{false};
    constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ull;
    if (!seeded.load(std::memory_order_acquire)) {
        std::uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed))
            return false;
        state.fetch_add(seed); // two threads seeding at once only add more randomness
        seeded.store(true, std::memory_order_release);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // splitmix64: every byte from a fresh mix of the advancing state.
        std::uint64_t z = state.fetch_add(kStep) + kStep;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        out[i] = static_cast<unsigned char>((z ^ (z >> 31)) >> 56);
    }
    return true;
}

// Opens a new file of a name no other file has, next to the target: "." + the target's name (its
// first 200 bytes, so that the name stays within the system's limit) + "." + six random letters.
// Mode 0666 less the user's mask, as a plain open would give.
int openTemporaryNextTo(const std::string& path, std::string& temporary) {
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, 200);
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (!randomBytes(random, sizeof random))
            return -1;
        std::string suffix;
        for (unsigned char r : random)
            suffix += kLetters[r % (sizeof kLetters - 1)];
        temporary = folder + "." + name + "." + suffix;
        int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool readFileHead(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular) {
        bytes.resize(limit);
        std::size_t got = 0;
        while (got < limit) {
            ssize_t n = ::read(fd, bytes.data() + got, limit - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return regular;
}

bool listSubFolderNames(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    // The listing's type is that of the entry itself, which is where folder + name leads only
    // when the folder text ends with "/" (or is empty).
    const bool typeApplies = folder.empty() || folder.back() == '/';
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool isFolder = false;
        if (typeApplies && entry->d_type == DT_DIR) {
            isFolder = true;
        } else if (!typeApplies || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::stat((folder + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

namespace {

// Whether the file at the path may be replaced: not a folder, and not a file the user made
// read-only. A file the user owns with the owner's write bit set is writable without asking
// the system again (the test the system makes for the user, as access does).
bool mayReplace(const std::string& path, struct stat& old, bool& exists) {
    exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists)
        return true;
    if (S_ISDIR(old.st_mode))
        return false;
    if (!S_ISREG(old.st_mode))
        return true;
    if (old.st_uid == ::getuid() && (old.st_mode & S_IWUSR) != 0)
        return true;
    return ::access(path.c_str(), W_OK) == 0;
}

// Writes the bytes to a temporary file next to the path and renames it over the path only when
// all were stored: a full disk shows in a short write or a failed close, and must not cost the
// earlier backup. The rename replaces a link at the path, never what it points to.
bool replaceWith(const std::string& path, const char* data, std::size_t size, const char* tail,
                 std::size_t tailSize, const struct stat* earlier) {
    std::string temporary;
    int fd = openTemporaryNextTo(path, temporary);
    if (fd < 0)
        return false;
    // A rewritten file keeps the mode the user gave the earlier one.
    if (earlier && S_ISREG(earlier->st_mode) && ::fchmod(fd, earlier->st_mode & 07777) != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    bool written;
    if (tailSize > 0 && size > 0) {
        // Both parts in one call when the system takes them whole.
        iovec parts[2] = {{const_cast<char*>(data), size}, {const_cast<char*>(tail), tailSize}};
        ssize_t n;
        do
            n = ::writev(fd, parts, 2);
        while (n < 0 && errno == EINTR);
        auto done = static_cast<std::size_t>(n < 0 ? 0 : n);
        written = n >= 0;
        if (written && done < size + tailSize) {
            if (done < size)
                written = writeAll(fd, data + done, size - done) && writeAll(fd, tail, tailSize);
            else
                written = writeAll(fd, tail + (done - size), tailSize - (done - size));
        }
    } else {
        written = writeAll(fd, data, size) && writeAll(fd, tail, tailSize);
    }
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

bool writeTextFile(const std::string& path, std::initializer_list<std::string_view> pieces,
                   bool* hadEarlier) {
    struct stat old {};
    bool exists = false;
    bool allowed = !path.empty() && mayReplace(path, old, exists);
    if (hadEarlier)
        *hadEarlier = exists && !S_ISDIR(old.st_mode); // a folder is no earlier copy
    if (!allowed)
        return false;
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size +=
            piece.size() + static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
    // The stored form is built whole and written with one call: a line at a time would cost a
    // call per line, and a byte at a time a check per byte.
    std::string stored;
    stored.reserve(size);
    for (std::string_view piece : pieces) {
        for (std::size_t start = 0; start < piece.size();) {
            std::size_t end = piece.find('\n', start);
            if (end == std::string_view::npos) {
                stored.append(piece.substr(start));
                break;
            }
            stored.append(piece.substr(start, end - start));
            stored.append("\r\n");
            start = end + 1;
        }
    }
    return replaceWith(path, stored.data(), stored.size(), nullptr, 0, exists ? &old : nullptr);
}

bool writeStoredFile(const std::string& path, std::string_view text, std::string_view tail,
                     bool* hadEarlier) {
    struct stat old {};
    bool exists = false;
    bool allowed = !path.empty() && mayReplace(path, old, exists);
    if (hadEarlier)
        *hadEarlier = exists && !S_ISDIR(old.st_mode); // a folder is no earlier copy
    if (!allowed)
        return false;
    return replaceWith(path, text.data(), text.size(), tail.data(), tail.size(),
                       exists ? &old : nullptr);
}

} // namespace platformFiles
