// The system's own file system held to the contract every plug-in relies on, on the system the
// tests run on (Linux, and Windows or Wine): each case works in a folder of its own below the
// user's temporary folder and looks at the result through the standard library.
#include <files/FileSystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// ---- What the tests make and look at, per system.

std::string utf8(const fs::path& path) {
    // Goes through u8string so the text is UTF-8 on every system; the narrow string() would use
    // the ANSI code page on Windows. The char8_t bytes are then copied into a plain std::string.
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The reverse of utf8(): the bytes are read as UTF-8 through u8string, so pathOf(utf8(p)) names p
// again on either system.
fs::path pathOf(const std::string& utf8Text) {
    return fs::path(std::u8string(utf8Text.begin(), utf8Text.end()));
}

// Binary mode keeps "\n" from becoming "\r\n" on Windows, so the byte-for-byte comparisons made
// through readText hold.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file in binary, the counterpart of writeText.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// 2001-09-09 01:46:40 UTC and a day later.
constexpr std::int64_t kFileTime = 1000000000;
// A time apart from kFileTime lets the listing test tell a folder's time from a file's.
constexpr std::int64_t kFolderTime = kFileTime + 86400;

#if defined(_WIN32)

std::wstring wide(const fs::path& path) {
    return path.wstring();
}

void setModified(const fs::path& path, std::int64_t seconds) {
    // FILE_FLAG_BACKUP_SEMANTICS lets the same call open a folder, which the listing test dates
    // too; only the right to write attributes is asked for.
    HANDLE h = CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    // FILETIME counts 100-nanosecond steps from its own epoch, 11644473600 seconds before the Unix
    // one. For kFileTime: (1000000000 + 11644473600) * 10000000 = 126444736000000000 steps, split
    // into low and high 32 bits below.
    std::uint64_t steps = (static_cast<std::uint64_t>(seconds) + 11644473600ull) * 10000000ull;
    FILETIME time{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    // The null creation and access times leave those untouched; only the last-write time changes.
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &time));
    CloseHandle(h);
}

// A mark a replacement keeps: the hidden attribute here, the mode on POSIX.
void setMark(const fs::path& path) {
    // ARCHIVE goes with HIDDEN because this call sets the attributes as a whole; hasMark looks at
    // HIDDEN only.
    SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
}
bool hasMark(const fs::path& path) {
    return (GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
}

void makeReadOnly(const fs::path& path) {
    DWORD attributes = GetFileAttributesW(wide(path).c_str());
    // Adds READONLY to the attributes already there instead of replacing them.
    SetFileAttributesW(wide(path).c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}
bool isReadOnly(const fs::path& path) {
    return (GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
}

// A junction (a folder's mount-point reparse point) at link to the target folder.
bool makeJunction(const fs::path& link, const fs::path& target) {
    // A junction is an empty folder with reparse data attached, so the folder is made first.
    if (!CreateDirectoryW(wide(link).c_str(), nullptr))
        return false;
    // FILE_FLAG_OPEN_REPARSE_POINT opens the new folder itself, and GENERIC_WRITE is what
    // FSCTL_SET_REPARSE_POINT needs.
    HANDLE h = CreateFileW(wide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // The mount point's data: tag, length, then the substitute name's and the (empty) print
    // name's offset and length, then both names with their NULs.
    std::wstring substitute = L"\\??\\" + wide(fs::absolute(target));
    WORD nameBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    // 16 header bytes, the name, then two wide NULs (the substitute's and the empty print name's);
    // the vector starts zeroed, so the NULs need no writing. With nameBytes 16 the buffer is 36
    // bytes.
    std::vector<unsigned char> buffer(16 + nameBytes + 2 * sizeof(wchar_t));
    DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    // In order: the data length (the buffer less the 8 bytes of tag, length and reserved word, 28
    // in the example), reserved, substitute offset 0 and its length, the print name's offset just
    // past the substitute's NUL (18), print name length 0.
    WORD fields[6] = {static_cast<WORD>(buffer.size() - 8),           0, 0, nameBytes,
                      static_cast<WORD>(nameBytes + sizeof(wchar_t)), 0};
    std::memcpy(buffer.data(), &tag, sizeof tag);
    // The six WORDs fill bytes 4 to 15, right after the 4-byte tag.
    std::memcpy(buffer.data() + 4, fields, sizeof fields);
    std::memcpy(buffer.data() + 16, substitute.data(), nameBytes);
    DWORD returned = 0;
    // A failed open gives INVALID_HANDLE_VALUE, so the ioctl is only tried on a real handle.
    bool made = h != INVALID_HANDLE_VALUE &&
                DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    // Removes the empty folder so a failed junction leaves nothing in the way of the symbolic link
    // tried next.
    if (!made)
        RemoveDirectoryW(wide(link).c_str());
    return made;
}

bool isReparsePoint(const fs::path& path) {
    DWORD attributes = GetFileAttributesW(wide(path).c_str());
    // Any reparse point counts, junction or symbolic link, which is what both link makers read
    // back to confirm success.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A link at link to the folder: a junction, else a symbolic link; false when neither can be
// made (Wine makes neither; symbolic links need a privilege or developer mode).
bool makeFolderLink(const fs::path& link, const fs::path& target) {
    if (makeJunction(link, target))
        return true;
    // The call's result is not used; whether a link now stands is read from the path's attributes
    // instead.
    CreateSymbolicLinkW(wide(link).c_str(), wide(fs::absolute(target)).c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* without the privilege */);
    return isReparsePoint(link);
}

bool makeFileLink(const fs::path& link, const fs::path& target) {
    // As for folders but without SYMBOLIC_LINK_FLAG_DIRECTORY; success is again read from the
    // attributes.
    CreateSymbolicLinkW(wide(link).c_str(), wide(fs::absolute(target)).c_str(), 0x2);
    return isReparsePoint(link);
}

// Wine keeps no access list of a file's own: it shows one made from the POSIX mode.
const char* accessListsNotKept() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports wine_get_version and Windows' own does not, which tells the two apart
    // at run time.
    bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
    // A reason to hand to GTEST_SKIP, or null to run the test.
    return wine ? "Wine keeps no access list given to a new file" : nullptr;
}

// Whether only one user may reach the file: its access list has one entry and takes none from
// the folder.
bool isOwnerOnly(const fs::path& path) {
    DWORD size = 0;
    // This first call only asks how large the descriptor is; it fails and sets size.
    GetFileSecurityW(wide(path).c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<unsigned char> descriptor(size);
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // A zero size or any failing call means the list can't be read, and the file then counts as
    // not owner-only.
    if (size == 0 ||
        !GetFileSecurityW(wide(path).c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                          &size) ||
        !GetSecurityDescriptorDacl(descriptor.data(), &present, &list, &defaulted) ||
        !GetSecurityDescriptorControl(descriptor.data(), &control, &revision))
        return false;
    // SE_DACL_PROTECTED: the list takes no entries from the folder, so its single entry is all the
    // access there is.
    return present && list && list->AceCount == 1 && (control & SE_DACL_PROTECTED);
}

// Whether both paths name one folder: the same volume and file index (the standard library's
// equivalent() does not tell them here).
bool sameFolder(const fs::path& a, const fs::path& b) {
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const fs::path* paths[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        // Backup semantics let folders be opened too; only attributes are read.
        HANDLE h = CreateFileW(wide(*paths[i]).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        // A path that can't be opened is never counted as the same folder.
        if (h == INVALID_HANDLE_VALUE)
            return false;
        GetFileInformationByHandle(h, &info[i]);
        CloseHandle(h);
    }
    // The volume serial and the 64-bit file index together identify one file or folder, whichever
    // path reaches it.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

const char kNoLinks[] = "this system makes neither junctions nor symbolic links here (Wine 8 "
                        "makes neither)";

#else

void setModified(const fs::path& path, std::int64_t seconds) {
    // Access and modification times are set alike; AT_SYMLINK_NOFOLLOW dates a link itself rather
    // than what it points to.
    timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void setMark(const fs::path& path) {
    // 0604 is a mode a fresh file does not get by default, so finding it after a replacement shows
    // the mode was carried over.
    chmod(path.c_str(), 0604);
}
bool hasMark(const fs::path& path) {
    struct stat st {};
    // All mode bits, setuid, setgid and sticky included, must match exactly.
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 07777) == 0604;
}

void makeReadOnly(const fs::path& path) {
    // Clears every write bit, the POSIX counterpart of the Windows read-only attribute.
    chmod(path.c_str(), 0444);
}
bool isReadOnly(const fs::path& path) {
    struct stat st {};
    // Read-only here means no write bit for owner, group or others.
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

bool makeFolderLink(const fs::path& link, const fs::path& target) {
    // symlink stores the target text as given, so an absolute target keeps the link valid whatever
    // folder it is read from.
    return symlink(fs::absolute(target).c_str(), link.c_str()) == 0;
}
bool makeFileLink(const fs::path& link, const fs::path& target) {
    return symlink(fs::absolute(target).c_str(), link.c_str()) == 0;
}

const char kNoLinks[] = "symbolic links can't be made here";

bool sameFolder(const fs::path& a, const fs::path& b) {
    // Here the standard library tells it: equivalent compares device and inode.
    return fs::equivalent(a, b);
}

const char* accessListsNotKept() {
    // POSIX modes are kept as given, so the owner-only test always runs here.
    return nullptr;
}

bool isOwnerOnly(const fs::path& path) {
    struct stat st {};
    // Owner-only here: read and write for the owner, nothing for group or others.
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0777) == 0600;
}

#endif

// ---- The fixture: a fresh folder per test, removed afterwards.

class FileSystemContract : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        fs::path base = fs::temp_directory_path();
        // Two draws of random_device make a clash between runs unlikely; create_directory returns
        // false for an existing folder, so a clash fails the test instead of sharing a folder.
        dir_ = base / ("fs-contract-" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(dir_)) << dir_;
    }
    void TearDown() override {
        // Through the file system under test first: it removes read-only files and never
        // follows a junction out of the folder; the standard library then takes what is left.
        sys().removeTreeBelow(utf8(dir_.parent_path()), {utf8(dir_.filename())});
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    files::FileSystem& sys() { return files::systemFileSystem(); }
    const fs::path& dir() const { return dir_; }
    // Joins with "/" on every system, e.g. at("made/root") gives "<dir>/made/root" in UTF-8, the
    // form the file system under test takes.
    std::string at(const std::string& relative) const { return utf8(dir_) + "/" + relative; }

  private:
    fs::path dir_;
};

// The names in the folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(utf8(entry.path().filename()));
    // Sorted so comparisons do not depend on the order the system lists entries in.
    std::sort(names.begin(), names.end());
    return names;
}

// Writes "new" through every writing call: pieces, a write at a position, a cut.
void writeNew(files::NewFile& file) {
    // The pieces join to "nex-and-more", 12 bytes.
    ASSERT_TRUE(file.append({"n", "ex-and-more"}));
    // Overwrites the byte at position 2: "new-and-more".
    ASSERT_TRUE(file.writeAt(2, "w", 1));
    // Cuts to the first 3 bytes, "new"; any of the three calls misbehaving shows in the content
    // checks.
    ASSERT_TRUE(file.resize(3));
}

// ---- Replacing a file through a new one beside it.

enum class Before { Nothing, File, MarkedFile, ReadOnlyFile, Folder };

// One replacement scenario: what stands at the target first, whether commit is called, and what
// replace, commit and the target must end up as.
struct ReplaceCase {
    const char* name;
    Before before;
    bool commit;
    bool made;                       // replace gives a new file
    bool committed;                  // its commit succeeds
    std::optional<std::string> left; // the target's bytes afterwards; nullopt: a folder
};

#if defined(_WIN32)
constexpr bool kReadOnlyReplaced = false; // Windows refuses to rename over a read-only file
#else
constexpr bool kReadOnlyReplaced = true; // the folder's permissions decide, not the file's
#endif

// ReadOnlyFile follows kReadOnlyReplaced: on Windows replace gives no file and "old" stays;
// elsewhere it is replaced like any file.
const ReplaceCase replaceCases[] = {
    {"NothingThereGetsTheNewFile", Before::Nothing, true, true, true, "new"},
    {"CommitReplacesTheOldContent", Before::File, true, true, true, "new"},
    {"DroppedBeforeCommitKeepsTheOldContent", Before::File, false, true, false, "old"},
    {"ReplacementKeepsTheOldFilesMark", Before::MarkedFile, true, true, true, "new"},
    {"ReadOnlyFile", Before::ReadOnlyFile, true, kReadOnlyReplaced, kReadOnlyReplaced,
     kReadOnlyReplaced ? "new" : "old"},
    {"FolderInTheWayStaysAndTheCommitFails", Before::Folder, true, true, false, std::nullopt},
};

class Replace : public FileSystemContract, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replace, LeavesTheOldOrTheNewContentAndNothingBeside) {
    const ReplaceCase& c = GetParam();
    fs::path target = dir() / "target.anic";
    // A folder where the file should be: replace still gives a new file, but its commit must fail
    // and leave the folder standing.
    if (c.before == Before::Folder)
        fs::create_directory(target);
    else if (c.before != Before::Nothing)
        writeText(target, "old");
    // The mark and the read-only flag go on after the old content is written, since a read-only
    // file could not be written.
    if (c.before == Before::MarkedFile)
        setMark(target);
    if (c.before == Before::ReadOnlyFile)
        makeReadOnly(target);

    std::string reason;
    // What is written goes beside the target; nothing changes at the target until commit.
    std::unique_ptr<files::NewFile> file = sys().replace(utf8(target), reason);
    ASSERT_EQ(file != nullptr, c.made) << reason;
    if (file) {
        writeNew(*file);
        if (c.commit) {
            // Without a commit (DroppedBeforeCommitKeepsTheOldContent) dropping the file below
            // must discard what was written.
            EXPECT_EQ(file->commit(), c.committed) << file->failure();
        }
        // Releasing the file before the folder is examined lets it remove its temporary first.
        file.reset();
    } else {
        // A refused replacement must always say why.
        EXPECT_FALSE(reason.empty());
    }

    if (c.left) {
        EXPECT_EQ(readText(target), *c.left);
    } else {
        EXPECT_TRUE(fs::is_directory(target));
    }
    if (c.before == Before::MarkedFile) {
        EXPECT_TRUE(hasMark(target));
    }
    if (c.before == Before::ReadOnlyFile) {
        EXPECT_TRUE(isReadOnly(target));
    }
    // Committed, dropped or refused, only the target is left: no temporary file beside it.
    EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"target.anic"});
}

INSTANTIATE_TEST_SUITE_P(Cases, Replace, ::testing::ValuesIn(replaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemContract, ReplacingALinkReplacesTheLinkNotItsTarget) {
    writeText(dir() / "target.txt", "target");
    if (!makeFileLink(dir() / "link.txt", dir() / "target.txt"))
        GTEST_SKIP() << kNoLinks;
    std::string reason;
    // The link path must become a regular file holding "new" while the file it pointed at keeps
    // its old text.
    ASSERT_TRUE(files::replaceFile(sys(), at("link.txt"), {"new"}, reason)) << reason;
    EXPECT_EQ(readText(dir() / "target.txt"), "target");
    EXPECT_FALSE(fs::is_symlink(dir() / "link.txt"));
    EXPECT_EQ(readText(dir() / "link.txt"), "new");
}

// ---- Reading: regular files only, never waiting.

struct ReadCase {
    const char* name;
    // Builds the thing to read, in the test's folder or elsewhere, and returns its path.
    std::function<std::string(const fs::path& dir)> make; // gives the path to read
    files::OpenRead status;
};

#if defined(_WIN32)
// A random tail keeps pipe names from clashing with another run's pipe, which lasts until its
// process ends.
std::string uniqueName(const char* head) {
    std::random_device random;
    return head + std::to_string(random());
}
#endif

const ReadCase readCases[] = {
    {"FolderIsRefused",
     [](const fs::path& dir) {
         fs::create_directory(dir / "sub");
         return utf8(dir / "sub");
     },
     files::OpenRead::Folder},
    {"MissingFileIsMissing", [](const fs::path& dir) { return utf8(dir / "none.txt"); },
     files::OpenRead::Missing},
#if defined(_WIN32)
    {"DeviceIsRefused", [](const fs::path&) { return std::string("NUL"); },
     files::OpenRead::NotRegular},
    {"PipeWithoutWriterIsRefusedAtOnce",
     [](const fs::path&) {
         // A name in the "\\.\pipe\" namespace; it is ASCII, so widening each char is enough.
         std::string name = "\\\\.\\pipe\\" + uniqueName("fs-contract-");
         std::wstring wideName(name.begin(), name.end());
         // Left open until the process ends: the pipe exists while the test reads it.
         CreateNamedPipeW(wideName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0,
                          nullptr);
         return name;
     },
     files::OpenRead::NotRegular},
#else
    {"DeviceIsRefused", [](const fs::path&) { return std::string("/dev/null"); },
     files::OpenRead::NotRegular},
    {"PipeWithoutWriterIsRefusedAtOnce",
     [](const fs::path& dir) {
         // A FIFO nobody has open for writing; an ordinary blocking open for reading would wait
         // for a writer.
         mkfifo((dir / "pipe").c_str(), 0600);
         return utf8(dir / "pipe");
     },
     files::OpenRead::NotRegular},
#endif
};

class OpenRead : public FileSystemContract, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(OpenRead, RefusesWhatIsNoRegularFile) {
    std::string path = GetParam().make(dir());
    // Starts at Opened so the check shows openRead itself set the status.
    files::OpenRead status = files::OpenRead::Opened;
    std::string reason;
    EXPECT_EQ(sys().openRead(path, status, reason), nullptr);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_FALSE(reason.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemContract, RegularFileReadsInOrderAndAtPositions) {
    writeText(dir() / "f.bin", "abcdef");
    setModified(dir() / "f.bin", kFileTime);
    // Starts at Failed so that Opened can only come from openRead.
    files::OpenRead status = files::OpenRead::Failed;
    std::string reason;
    std::unique_ptr<files::ReadFile> file = sys().openRead(at("f.bin"), status, reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_EQ(status, files::OpenRead::Opened);
    EXPECT_EQ(file->size(), 6u);
    EXPECT_EQ(file->modified(), kFileTime);
    char got[8] = {};
    ASSERT_EQ(file->read(got, 2), 2);
    ASSERT_EQ(file->readAt(4, got + 2, 4), 2); // leaves the read position where it was
    ASSERT_EQ(file->read(got + 4, 4), 4);
    // Traced: "ab" from read, "ef" from readAt (only two bytes lie from position 4), then "cdef"
    // as read resumes at position 2.
    EXPECT_EQ(std::string(got, 8), "abefcdef");
    // At the end of the 6-byte file a read gives 0.
    EXPECT_EQ(file->read(got, 4), 0);
}

// ---- Listing and info: names, kinds, times.

TEST_F(FileSystemContract, ListingGivesNamesKindsAndTimes) {
    writeText(dir() / "a.anic", "abc");
    fs::create_directory(dir() / "00001");
    setModified(dir() / "a.anic", kFileTime);
    setModified(dir() / "00001", kFolderTime);
    // The link is made only where the system allows; the counts below follow linked.
    bool linked = makeFolderLink(dir() / "link", dir() / "00001");

    std::vector<files::Entry> entries;
    std::string reason;
    ASSERT_EQ(sys().listFolder(utf8(dir()), &entries, reason), files::ListState::Listable)
        << reason;
    // By name, "00001" sorts before "a.anic" before "link", digits coming before letters in ASCII.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), linked ? 3u : 2u);
    EXPECT_EQ(entries[0].name, "00001");
    EXPECT_EQ(entries[0].kind, files::Kind::Folder);
    EXPECT_EQ(entries[0].modified, kFolderTime);
    EXPECT_EQ(entries[1].name, "a.anic");
    EXPECT_EQ(entries[1].kind, files::Kind::File);
    EXPECT_EQ(entries[1].modified, kFileTime);
    if (linked) {
        EXPECT_EQ(entries[2].kind, files::Kind::Link);
    }

    // false: the path itself is looked at, not followed; a plain file gives the same either way.
    files::Info info = sys().info(at("a.anic"), false);
    EXPECT_EQ(info.kind, files::Kind::File);
    EXPECT_EQ(info.size, 3u);
    EXPECT_EQ(info.modified, kFileTime);
    // The file was made by this process, so it is ours and both its owner and we may write it.
    EXPECT_TRUE(info.mine);
    EXPECT_TRUE(info.ownerMayWrite);
    EXPECT_TRUE(info.weMayWrite);
    if (linked) {
        EXPECT_EQ(sys().info(at("link"), false).kind, files::Kind::Link);
        // Following the link reaches the folder 00001.
        EXPECT_EQ(sys().info(at("link"), true).kind, files::Kind::Folder);
    }
}

TEST_F(FileSystemContract, ListingTellsAMissingFolderFromAnUnreadableOne) {
    writeText(dir() / "file", "x");
    std::string reason;
    // nullptr: only the state is asked for, not the entries.
    EXPECT_EQ(sys().listFolder(at("none"), nullptr, reason), files::ListState::Missing);
    // A file where a folder is expected is Unreadable, not Missing, so callers can tell the two
    // apart.
    EXPECT_EQ(sys().listFolder(at("file"), nullptr, reason), files::ListState::Unreadable);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(sys().info(at("none"), false).kind, files::Kind::Missing);
}

// ---- Removing a rescue tree: nothing outside it is reached.

// root/scene/00001 holds files (one read-only), a folder with a file, and, where links can be
// made, a link to outside/, which holds keep.txt.
struct RemoveCase {
    const char* name;
    const char* link; // a link to made below root ("" none): "scene/00001/out" → outside
    bool linkToScene; // the link points at root/scene instead
    // The folder names below root; the last one is removed with all it holds.
    std::vector<std::string> parts;
    files::RemoveOutcome outcome;
    const char* gone; // below root: removed afterwards ("" nothing)
    const char* kept; // below root: still there
};

// Each case removes below root by parts; gone and kept are checked afterwards, and
// outside/keep.txt every time.
const RemoveCase removeCases[] = {
    {"TreeWithReadOnlyFilesIsRemoved",
     "",
     false,
     {"scene", "00001"},
     files::RemoveOutcome::Removed,
     "scene/00001",
     "scene"},
    {"LinkInsideIsRemovedNotFollowed",
     "scene/00001/out",
     false,
     {"scene", "00001"},
     files::RemoveOutcome::Removed,
     "scene/00001",
     "scene"},
    {"LinkOnTheWayRefusesTheRemoval",
     "via",
     true,
     {"via", "00001"},
     files::RemoveOutcome::LinkOnTheWay,
     "",
     "scene/00001/deep/b.anic"},
    {"LastPartLinkIsRemovedAsItself",
     "point",
     false,
     {"point"},
     files::RemoveOutcome::Removed,
     "point",
     "scene/00001/a.anic"},
    {"FileIsNotAFolder",
     "",
     false,
     {"scene", "00001", "a.anic"},
     files::RemoveOutcome::NotAFolder,
     "",
     "scene/00001/a.anic"},
    {"MissingFolderIsMissing",
     "",
     false,
     {"scene", "00009"},
     files::RemoveOutcome::Missing,
     "",
     "scene/00001"},
};

class RemoveTree : public FileSystemContract, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTree, RemovesOnlyWhatLiesBelowWithoutFollowingLinks) {
    const RemoveCase& c = GetParam();
    fs::path root = dir() / "root", point = root / "scene" / "00001";
    fs::create_directories(point / "deep");
    fs::create_directories(dir() / "outside");
    writeText(point / "a.anic", "a");
    writeText(point / "ro.anic", "r");
    writeText(point / "deep" / "b.anic", "b");
    writeText(dir() / "outside" / "keep.txt", "keep");
    makeReadOnly(point / "ro.anic");
#if defined(_WIN32)
    makeReadOnly(point / "deep"); // Windows refuses to remove a read-only folder as it stands
#endif
    // *c.link is false for "", so only cases naming a link make one, and those are skipped where
    // links can't be made.
    if (*c.link &&
        !makeFolderLink(root / c.link, c.linkToScene ? root / "scene" : dir() / "outside"))
        GTEST_SKIP() << kNoLinks;

    EXPECT_EQ(sys().removeTreeBelow(utf8(root), c.parts), c.outcome);
    if (*c.gone) {
        std::error_code error;
        // symlink_status, so a link left behind counts as still there even when it dangles.
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / c.gone, error))) << c.gone;
    }
    EXPECT_TRUE(fs::exists(root / c.kept)) << c.kept;
    // Whatever the case, nothing outside root may be touched.
    EXPECT_EQ(readText(dir() / "outside" / "keep.txt"), "keep");
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveTree, ::testing::ValuesIn(removeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Folders opened without following links.

TEST_F(FileSystemContract, OpenFoldersMakesTheMissingPartsAndReplacesInTheLast) {
    files::FolderFailure failure;
    std::unique_ptr<files::Folder> folder =
        sys().openFolders(at("made/root"), {"d", "e"}, true, failure);
    ASSERT_NE(folder, nullptr) << failure.reason;
    // info and replace take names relative to the opened folder.
    EXPECT_EQ(folder->info("f.txt").kind, files::Kind::Missing);
    std::string reason;
    std::unique_ptr<files::NewFile> file = folder->replace("f.txt", reason);
    ASSERT_NE(file, nullptr) << reason;
    writeNew(*file);
    ASSERT_TRUE(file->commit()) << file->failure();
    EXPECT_EQ(readText(dir() / "made" / "root" / "d" / "e" / "f.txt"), "new");
    EXPECT_EQ(folder->info("f.txt").kind, files::Kind::File);
}

TEST_F(FileSystemContract, OpenFoldersNamesThePartInTheWay) {
    writeText(dir() / "file", "x");
    bool linked = makeFolderLink(dir() / "link", dir());
    struct {
        std::string root;
        std::vector<std::string> parts;
        bool make;
        files::FolderFailure::What what;
        std::size_t part;
    } cases[] = {
        {utf8(dir()), {"file", "x"}, true, files::FolderFailure::NotAFolder, 0},
        {utf8(dir()), {"a", "b"}, false, files::FolderFailure::CannotMake, 0},
        {at("none"), {"a"}, false, files::FolderFailure::Root, 1},
        {utf8(dir()), {"link", "x"}, true, files::FolderFailure::Link, 0},
    };
    for (const auto& c : cases) {
        // The Link case is skipped where no link could be made.
        if (c.what == files::FolderFailure::Link && !linked)
            continue;
        files::FolderFailure failure;
        EXPECT_EQ(sys().openFolders(c.root, c.parts, c.make, failure), nullptr) << c.parts[0];
        EXPECT_EQ(failure.what, c.what) << c.parts[0];
        EXPECT_EQ(failure.part, c.part) << c.parts[0];
    }
    // The refused calls leave no folder behind, and the file in the way keeps its content.
    EXPECT_FALSE(fs::exists(dir() / "a"));
    EXPECT_EQ(readText(dir() / "file"), "x");
}

// ---- The user's temporary folder and "~KX" files in it.

TEST_F(FileSystemContract, TemporaryFilesStartWithKXInTheUsersTemporaryFolder) {
    std::string folder = sys().temporaryFolder();
    ASSERT_FALSE(folder.empty());
    // sameFolder instead of comparing text, so two spellings of one folder still match.
    EXPECT_TRUE(sameFolder(pathOf(folder), fs::temp_directory_path())) << folder;
    for (bool commit : {true, false}) {
        std::string path, reason;
        std::unique_ptr<files::NewFile> file =
            sys().createTemporary(folder, ".script.mel", path, reason);
        ASSERT_NE(file, nullptr) << reason;
        fs::path made = pathOf(path);
        std::string name = utf8(made.filename());
        EXPECT_EQ(name.rfind("~KX", 0), 0u) << name;
        // ".script.mel" is 11 characters, so the name's last 11 must be exactly it.
        EXPECT_EQ(name.substr(name.size() - 11), ".script.mel") << name;
        EXPECT_TRUE(sameFolder(made.parent_path(), pathOf(folder))) << path;
        writeNew(*file);
        if (commit) {
            ASSERT_TRUE(file->commit()) << file->failure();
        }
        file.reset();
        // A committed file stays; one released without commit is gone.
        EXPECT_EQ(fs::exists(made), commit) << path;
        if (commit) {
            EXPECT_EQ(readText(made), "new");
        }
        std::error_code ignored;
        // The user's temporary folder lies outside the fixture's folder, so TearDown would not
        // remove this file.
        fs::remove(made, ignored);
    }
}

TEST_F(FileSystemContract, TemporaryFileIsItsOwnersAlone) {
    // Under Wine the list shown is built from the mode, so the check would tell nothing there.
    if (const char* why = accessListsNotKept())
        GTEST_SKIP() << why;
    std::string path, reason;
    std::unique_ptr<files::NewFile> file =
        sys().createTemporary(sys().temporaryFolder(), ".script.mel", path, reason);
    ASSERT_NE(file, nullptr) << reason;
    // Committed first so the file still exists to be examined.
    ASSERT_TRUE(file->commit()) << file->failure();
    EXPECT_TRUE(isOwnerOnly(pathOf(path))) << path;
    std::error_code ignored;
    fs::remove(pathOf(path), ignored);
}

// ---- Free bytes of a folder's disk.

TEST_F(FileSystemContract, FreeBytesAreTheDisksFreeBytes) {
    std::uint64_t bytes = 0;
    ASSERT_TRUE(sys().freeBytes(utf8(dir()), bytes));
    std::uint64_t free = fs::space(dir()).free;
    // E.g. 100 GiB free gives a slack of 1 GiB plus 64 MiB (64u << 20 is 67108864 bytes); the two
    // checks keep bytes within that of free either way.
    std::uint64_t slack = free / 100 + (64u << 20); // others write meanwhile
    EXPECT_LE(bytes, free + slack);
    EXPECT_GE(bytes + slack, free);
    // A missing folder gives false instead of some disk's count.
    EXPECT_FALSE(sys().freeBytes(at("none/deeper"), bytes));
}

// ---- Names beyond ASCII, and the host's 8-bit text.

class NonAsciiName : public FileSystemContract,
                     public ::testing::WithParamInterface<const char*> {};

TEST_P(NonAsciiName, RoundTripsThroughEveryCall) {
    std::string name = GetParam();
    // makeFolder must create exactly the UTF-8 name, checked through the standard library.
    ASSERT_EQ(sys().makeFolder(at(name)), files::MakeFolder::Made);
    EXPECT_TRUE(fs::is_directory(dir() / pathOf(name)));
    std::string reason;
    ASSERT_TRUE(files::replaceFile(sys(), at(name + "/" + name + ".anic"), {"x"}, reason))
        << reason;
    EXPECT_EQ(readText(dir() / pathOf(name) / pathOf(name + ".anic")), "x");

    std::vector<files::Entry> entries;
    ASSERT_EQ(sys().listFolder(at(name), &entries, reason), files::ListState::Listable);
    ASSERT_EQ(entries.size(), 1u);
    // Names come back byte for byte, so the last parameter's decomposed and precomposed "é" must
    // stay as given.
    EXPECT_EQ(entries[0].name, name + ".anic");
    files::OpenRead status = files::OpenRead::Failed;
    EXPECT_NE(sys().openRead(at(name + "/" + entries[0].name), status, reason), nullptr);
    files::FolderFailure failure;
    EXPECT_NE(sys().openFolders(utf8(dir()), {name}, false, failure), nullptr);
    // The name is passed as a part below the test's folder.
    EXPECT_EQ(sys().removeTreeBelow(utf8(dir()), {name}), files::RemoveOutcome::Removed);
    EXPECT_FALSE(fs::exists(dir() / pathOf(name)));

    // The host's 8-bit text gives the name back whenever it can hold it.
    bool exact = false;
    // exact tells whether the host's 8-bit text could hold every character; only then must
    // fromHostText restore the name.
    std::string host = files::toHostText(name, &exact);
    if (exact) {
        EXPECT_EQ(files::fromHostText(host), name);
    }
}

// Covers two-, three- and four-byte UTF-8, and a combining accent beside a precomposed letter.
INSTANTIATE_TEST_SUITE_P(Names, NonAsciiName,
                         ::testing::Values("\xC3\x9C"
                                           "bung",                           // Übung
                                           "\xE6\x97\xA5\xE6\x9C\xAC",       // 日本
                                           "smile-\xF0\x9F\x98\x80",         // beyond 16 bits
                                           "e\xCC\x81-d\xC3\xA9j\xC3\xA0")); // é two ways

TEST_F(FileSystemContract, BytesThatAreNoUtf8) {
    // Neither \xFF nor \xFE can appear in valid UTF-8.
    std::string path = at("\xFF\xFE.anic"), reason;
    std::unique_ptr<files::NewFile> file = sys().replace(path, reason);
#if defined(_WIN32)
    // No wide name stands for them: refused, nothing made.
    EXPECT_EQ(file, nullptr);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(namesIn(dir()).empty());
    // A byte that is no UTF-8 passes through toHostText unchanged.
    EXPECT_EQ(files::toHostText("\xFF"), "\xFF");
#else
    // Names are bytes here.
    ASSERT_NE(file, nullptr) << reason;
    ASSERT_TRUE(file->commit());
    // The name is stored as the very bytes given.
    EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"\xFF\xFE.anic"});
    EXPECT_EQ(files::fromHostText("\xFF"), "\xFF");
#endif
}

// ---- Windows' own paths: "\" between parts, and paths past the classic 260 characters.

TEST_F(FileSystemContract, BackslashesSeparateParts) {
#if !defined(_WIN32)
    GTEST_SKIP() << "a backslash is a character of a name on POSIX";
#else
    std::string base = utf8(dir());
    // Turns the whole folder path into backslash form.
    std::replace(base.begin(), base.end(), '/', '\\');
    ASSERT_TRUE(sys().makeFolders(base + "\\scene\\00001"));
    std::string reason;
    // Mixed separators in one path must work as well.
    ASSERT_TRUE(files::replaceFile(sys(), base + "\\scene/00001\\a.anic", {"a"}, reason)) << reason;
    EXPECT_EQ(readText(dir() / "scene" / "00001" / "a.anic"), "a");
    EXPECT_EQ(sys().info(base + "\\scene\\00001\\a.anic", false).kind, files::Kind::File);
    // The extended-length form of the same path ("\\?\C:\...") names the same file.
    EXPECT_EQ(sys().info("\\\\?\\" + base + "\\scene\\00001\\a.anic", false).kind,
              files::Kind::File);
    std::vector<files::Entry> entries;
    // A trailing separator on a folder is accepted.
    EXPECT_EQ(sys().listFolder(base + "\\scene\\", &entries, reason), files::ListState::Listable);
    EXPECT_EQ(entries.size(), 1u);
    files::FolderFailure failure;
    EXPECT_NE(sys().openFolders(base + "\\scene", {"00001"}, false, failure), nullptr);
    // A part is one name: a separator inside it is refused, not walked.
    EXPECT_EQ(sys().openFolders(base, {"scene\\00001"}, false, failure), nullptr);
    // A ".." part is refused with Failed, so nothing outside the given root is reached.
    EXPECT_EQ(sys().removeTreeBelow(base + "\\scene", {"..\\scene"}), files::RemoveOutcome::Failed);
    // Only 00001 goes; the scene folder given as root stays.
    EXPECT_EQ(sys().removeTreeBelow(base + "\\scene\\", {"00001"}), files::RemoveOutcome::Removed);
    EXPECT_FALSE(fs::exists(dir() / "scene" / "00001"));
    EXPECT_TRUE(fs::exists(dir() / "scene"));
#endif
}

TEST_F(FileSystemContract, LongPathsWork) {
    std::string deep = utf8(dir());
    std::vector<std::string> parts;
    for (int i = 0; i < 6; ++i) {
        // Six names of 60 letters each: all "a", all "b", through all "f".
        parts.push_back(std::string(60, static_cast<char>('a' + i)));
        deep += "/" + parts.back();
    }
    // 6 × 61 = 366 characters are added to the folder's path, past the classic 260-character
    // limit.
    ASSERT_GT(deep.size(), 300u);
    ASSERT_TRUE(sys().makeFolders(deep));
    std::string reason;
    ASSERT_TRUE(files::replaceFile(sys(), deep + "/f.anic", {"long"}, reason)) << reason;
    std::vector<files::Entry> entries;
    EXPECT_EQ(sys().listFolder(deep, &entries, reason), files::ListState::Listable);
    EXPECT_EQ(entries.size(), 1u);
    files::OpenRead status = files::OpenRead::Failed;
    EXPECT_NE(sys().openRead(deep + "/f.anic", status, reason), nullptr) << reason;
    files::FolderFailure failure;
    // Each long name is opened as one part of the chain.
    EXPECT_NE(sys().openFolders(utf8(dir()), parts, false, failure), nullptr) << failure.reason;
    // Removing the first part takes the whole chain with it, leaving the folder empty.
    EXPECT_EQ(sys().removeTreeBelow(utf8(dir()), {parts[0]}), files::RemoveOutcome::Removed);
    EXPECT_TRUE(namesIn(dir()).empty());
}

} // namespace
