// The file system of POSIX systems: descriptors, *at calls that never follow links, and
// write-beside-then-rename replacement.
#include "FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

namespace files {

namespace {

std::string systemText(int error) {
    return std::strerror(error);
}

Kind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    return Kind::Other;
}

// Info of the name in the open folder (AT_FDCWD: a path), links followed or not.
Info infoAt(int folder, const std::string& name, bool followLinks) {
    Info info;
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return info;
    info.kind = kindOf(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modified = static_cast<std::int64_t>(st.st_mtime);
    info.mine = st.st_uid == ::geteuid();
    info.ownerMayWrite = (st.st_mode & S_IWUSR) != 0;
    // The test the system makes for the user, without asking it again for the user's own file.
    info.weMayWrite = (st.st_uid == ::getuid() && info.ownerMayWrite) ||
                      ::faccessat(folder, name.c_str(), W_OK, 0) == 0;
    return info;
}

// Random bytes for temporary names: one generator for the process, seeded once from the
// system, so that many files cost no system call per name. Names need only rarely differ;
// the exclusive open settles any clash.
void randomBytes(unsigned char* out, std::size_t count) {
    static std::atomic<std::uint64_t> state{0};
    static std::atomic<bool> seeded{false};
    constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ull;
    if (!seeded.load(std::memory_order_acquire)) {
        std::uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed))
            seed = static_cast<std::uint64_t>(::getpid()) * kStep ^
                   reinterpret_cast<std::uintptr_t>(&seed);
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
}

std::string randomLetters(std::size_t count) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string letters;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char r = 0;
        randomBytes(&r, 1);
        letters += kLetters[r % (sizeof kLetters - 1)];
    }
    return letters;
}

bool writeAllAt(int fd, const char* data, std::size_t size, std::uint64_t at) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

// A new file open for writing in a folder (AT_FDCWD: names are paths). A replacement is renamed
// over its target at commit; a temporary file is only closed.
class PosixNewFile final : public NewFile {
  public:
    PosixNewFile(int folder, int fd, std::string name, std::string target)
        : folder_(folder), fd_(fd), name_(std::move(name)), target_(std::move(target)) {}
    ~PosixNewFile() override {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlinkat(folder_, name_.c_str(), 0);
        if (folder_ != AT_FDCWD)
            ::close(folder_);
    }
    bool append(const void* data, std::size_t size) override { return writeAt(end_, data, size); }
    bool append(std::initializer_list<std::string_view> pieces) override {
        // Every piece in one call when the system takes them whole; the rest one at a time.
        std::vector<iovec> parts;
        std::size_t total = 0;
        for (std::string_view piece : pieces) {
            if (!piece.empty())
                parts.push_back({const_cast<char*>(piece.data()), piece.size()});
            total += piece.size();
        }
        ssize_t n = 0;
        if (parts.size() > 1) {
            do
                n = ::pwritev(fd_, parts.data(), static_cast<int>(parts.size()),
                              static_cast<off_t>(end_));
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return fail();
        }
        auto done = static_cast<std::size_t>(n);
        std::uint64_t start = end_;
        end_ += done;
        for (std::string_view piece : pieces) {
            if (done >= piece.size()) {
                done -= piece.size();
                continue;
            }
            if (!append(piece.data() + done, piece.size() - done))
                return false;
            done = 0;
        }
        end_ = start + total;
        return true;
    }
    bool writeAt(std::uint64_t at, const void* data, std::size_t size) override {
        if (!writeAllAt(fd_, static_cast<const char*>(data), size, at))
            return fail();
        if (at + size > end_)
            end_ = at + size;
        return true;
    }
    bool resize(std::uint64_t size) override {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
            return fail();
        end_ = size;
        return true;
    }
    bool commit() override {
        // A full disk may show only when the file is closed.
        int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0)
            return fail();
        if (!target_.empty() && ::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0)
            return fail();
        committed_ = true;
        return true;
    }
    std::string failure() const override { return failure_; }

  private:
    bool fail() {
        failure_ = systemText(errno);
        return false;
    }
    int folder_;
    int fd_;
    std::string name_, target_;
    std::uint64_t end_ = 0;
    bool committed_ = false;
    std::string failure_;
};

// Gives the new file the permissions, and where the process may, the owner of the regular
// file it will replace (a link there passes nothing on).
bool takeOverAttributes(int fd, const struct stat& old) {
    if (!S_ISREG(old.st_mode))
        return true;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        // Only a privileged process may hand a file to another owner; otherwise the
        // replacement stays the writer's.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// A new file beside `name` in the folder (AT_FDCWD: a path), with the attributes of the regular
// file there. Takes over the folder descriptor in every case.
std::unique_ptr<NewFile> replaceAt(int folder, const std::string& name, std::string& reason) {
    auto giveUp = [&](int error) -> std::unique_ptr<NewFile> {
        reason = systemText(error);
        if (folder != AT_FDCWD)
            ::close(folder);
        return nullptr;
    };
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = siblingName(name);
        // Mode 0666 less the user's mask, as a plain open would give.
        fd = ::openat(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST)
            return giveUp(errno);
    }
    if (fd < 0)
        return giveUp(EEXIST);
    auto file = std::make_unique<PosixNewFile>(folder, fd, temporary, name);
    struct stat old {};
    if (::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        !takeOverAttributes(fd, old)) {
        reason = systemText(errno);
        return nullptr; // the new file goes with its object
    }
    return file;
}

class PosixReadFile final : public ReadFile {
  public:
    PosixReadFile(int fd, std::uint64_t size, std::int64_t modified)
        : fd_(fd), size_(size), modified_(modified) {}
    ~PosixReadFile() override { ::close(fd_); }
    std::uint64_t size() const override { return size_; }
    std::int64_t modified() const override { return modified_; }
    std::int64_t read(void* into, std::size_t size) override {
        for (;;) {
            ssize_t n = ::read(fd_, into, size);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }
    std::int64_t readAt(std::uint64_t at, void* into, std::size_t size) override {
        for (;;) {
            ssize_t n = ::pread(fd_, into, size, static_cast<off_t>(at));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

  private:
    int fd_;
    std::uint64_t size_;
    std::int64_t modified_;
};

class PosixFolder final : public Folder {
  public:
    explicit PosixFolder(int fd) : fd_(fd) {}
    ~PosixFolder() override { ::close(fd_); }
    Info info(const std::string& name) override { return infoAt(fd_, name, false); }
    std::unique_ptr<NewFile> replace(const std::string& name, std::string& reason) override {
        int folder = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (folder < 0) {
            reason = systemText(errno);
            return nullptr;
        }
        return replaceAt(folder, name, reason);
    }

  private:
    int fd_;
};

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

// A folder that others may write to without the sticky bit lets another user swap a file in
// it between its write and its use.
bool isSafeTemporaryFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return true; // no folder: making the file there fails by itself
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

// TMPDIR when set and safe, else /tmp when safe; "" when neither is.
std::string safeTemporaryFolder() {
    const char* env = std::getenv("TMPDIR");
    if (env && *env) {
        std::string folder = env;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (isSafeTemporaryFolder(folder))
            return folder;
    }
    return isSafeTemporaryFolder("/tmp") ? "/tmp" : "";
}

class PosixFileSystem final : public FileSystem {
  public:
    Info info(const std::string& path, bool followLinks) override {
        if (path.empty())
            return {};
        return infoAt(AT_FDCWD, path, followLinks);
    }

    std::unique_ptr<ReadFile> openRead(const std::string& path, OpenRead& status,
                                       std::string& reason) override {
        // Not blocking: opening a pipe with no writer would wait forever. A regular file reads
        // the same either way.
        int fd =
            path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            int error = path.empty() ? ENOENT : errno;
            status = error == ENOENT ? OpenRead::Missing : OpenRead::Failed;
            reason = systemText(error);
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            status = S_ISDIR(st.st_mode) ? OpenRead::Folder : OpenRead::NotRegular;
            reason = S_ISDIR(st.st_mode) ? systemText(EISDIR) : "it is not a regular file";
            ::close(fd);
            return nullptr;
        }
        status = OpenRead::Opened;
        return std::make_unique<PosixReadFile>(fd, static_cast<std::uint64_t>(st.st_size),
                                               static_cast<std::int64_t>(st.st_mtime));
    }

    std::unique_ptr<NewFile> replace(const std::string& path, std::string& reason) override {
        if (path.empty()) {
            reason = systemText(ENOENT);
            return nullptr;
        }
        return replaceAt(AT_FDCWD, path, reason);
    }

    std::string temporaryFolder() override { return safeTemporaryFolder(); }

    std::unique_ptr<NewFile> createTemporary(const std::string& folder, const std::string& tail,
                                             std::string& path, std::string& reason) override {
        path.clear();
        std::string prefix = folder.empty() ? "~KX" : folder + "/~KX";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = prefix + randomLetters(6) + tail;
            int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0600);
            if (fd >= 0) {
                path = candidate;
                return std::make_unique<PosixNewFile>(AT_FDCWD, fd, candidate, "");
            }
            if (errno != EEXIST)
                break;
        }
        reason = systemText(errno);
        return nullptr;
    }

    std::unique_ptr<Folder> openFolders(const std::string& root,
                                        const std::vector<std::string>& parts, bool make,
                                        FolderFailure& failure) override {
        failure = {};
        if (make && !root.empty())
            makeFolders(root);
        int fd = ::open(root.empty() ? "." : root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            failure = {FolderFailure::Root, parts.size(), systemText(errno)};
            return nullptr;
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const char* part = parts[i].c_str();
            int made = make ? ::mkdirat(fd, part, 0777) : 0;
            int madeError = errno;
            int next = ::openat(fd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            int openError = errno;
            if (next < 0) {
                Info there = infoAt(fd, parts[i], false);
                if (there.kind == Kind::Link)
                    failure = {FolderFailure::Link, i, ""};
                else if (there.kind != Kind::Missing && there.kind != Kind::Folder)
                    failure = {FolderFailure::NotAFolder, i, ""};
                else
                    failure = {
                        FolderFailure::CannotMake, i,
                        systemText(made != 0 && madeError != EEXIST ? madeError : openError)};
                ::close(fd);
                return nullptr;
            }
            ::close(fd);
            fd = next;
        }
        return std::make_unique<PosixFolder>(fd);
    }

    ListState listFolder(const std::string& path, std::vector<Entry>* entries,
                         std::string& reason) override {
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!dir) {
            int error = errno;
            if (fd >= 0)
                ::close(fd);
            if (error == ENOENT)
                return ListState::Missing;
            reason = systemText(error);
            return ListState::Unreadable;
        }
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (entries && name != "." && name != "..") {
                Info info = infoAt(fd, name, false);
                entries->push_back({name, info.kind, info.modified});
            }
            errno = 0;
        }
        int error = errno;
        ::closedir(dir);
        if (error == 0)
            return ListState::Listable;
        reason = systemText(error);
        return ListState::Unreadable;
    }

    MakeFolder makeFolder(const std::string& path) override {
        if (::mkdir(path.c_str(), 0777) == 0)
            return MakeFolder::Made;
        return errno == EEXIST ? MakeFolder::Exists : MakeFolder::Failed;
    }

    bool makeFolders(const std::string& path) override {
        if (path.empty())
            return false;
        std::string::size_type at = path.find_first_not_of('/');
        while (at != std::string::npos) {
            at = path.find('/', at);
            std::string upTo = path.substr(0, at);
            if (::mkdir(upTo.c_str(), 0777) != 0 && errno != EEXIST)
                break;
            if (at != std::string::npos)
                at = path.find_first_not_of('/', at);
        }
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    RemoveOutcome removeTreeBelow(const std::string& root,
                                  const std::vector<std::string>& parts) override {
        if (root.empty() || parts.empty())
            return RemoveOutcome::Failed;
        int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? RemoveOutcome::Missing : RemoveOutcome::Failed;
        RemoveOutcome outcome = RemoveOutcome::Failed;
        std::size_t i = 0;
        for (; i + 1 < parts.size(); ++i) {
            int next =
                ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
            // Only a link to a folder stands for a folder; the link goes, its target stays.
            struct stat target {};
            if (::fstatat(fd, last, &target, 0) != 0 || !S_ISDIR(target.st_mode))
                outcome = RemoveOutcome::NotAFolder;
            else
                outcome =
                    ::unlinkat(fd, last, 0) == 0 ? RemoveOutcome::Removed : RemoveOutcome::Failed;
        } else if (!S_ISDIR(own.st_mode)) {
            outcome = RemoveOutcome::NotAFolder;
        } else {
            outcome = removeTreeAt(fd, parts[i]) ? RemoveOutcome::Removed : RemoveOutcome::Failed;
        }
        ::close(fd);
        return outcome;
    }

    bool removeFile(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    bool freeBytes(const std::string& path, std::uint64_t& bytes) override {
        struct statvfs info {};
        if (path.empty() || ::statvfs(path.c_str(), &info) != 0)
            return false;
        // Every free block, not only those available to this user.
        bytes = static_cast<std::uint64_t>(info.f_bfree) * info.f_frsize;
        return true;
    }

    bool privileged() override { return ::geteuid() == 0; }
};

} // namespace

std::string siblingName(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name.substr(0, 200) + "." + randomLetters(6);
}

// The host's 8-bit text is UTF-8 here.
std::string fromHostText(std::string_view host) {
    return std::string(host);
}

std::string toHostText(std::string_view utf8, bool* exact) {
    if (exact)
        *exact = true;
    return std::string(utf8);
}

FileSystem& systemFileSystem() {
    static PosixFileSystem system;
    return system;
}

} // namespace files
