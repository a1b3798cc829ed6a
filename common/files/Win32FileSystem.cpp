// The file system of Windows: wide-character calls, folder handles held open (without sharing
// deletion, so nobody renames or removes them) while paths below them are used, reparse points
// (symbolic links, junctions) never followed unless asked, and write-beside-then-rename
// replacement.
#define _CRT_RAND_S // rand_s: random numbers from the system for temporary names
#include <cstdlib>

#include "FileSystem.h"
#include "Win32Paths.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

namespace files {

namespace {

using win32::Handle;
using win32::toWide;

// A held folder shares reading and writing (files are made and renamed in it), not deletion.
constexpr DWORD kFolderAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kShareNoDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = kShareNoDelete | FILE_SHARE_DELETE;
// What a file in a removed tree is opened with: enough to clear its read-only mark and delete it.
constexpr DWORD kRemoveAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
// The attributes a replacement takes over from the file it replaces (read-only files are not
// replaced: Windows refuses to rename over them).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                  FILE_ATTRIBUTE_TEMPORARY;
// Bytes per read or write call: the calls count in 32 bits.
constexpr std::size_t kMaxCallBytes = 1u << 30;

Handle openHandle(const std::wstring& path, DWORD access, DWORD share, bool followLinks) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return Handle(::CreateFileW(win32::systemPath(path).c_str(), access, share, nullptr,
                                OPEN_EXISTING, flags, nullptr));
}

bool isMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH ||
           error == ERROR_BAD_NET_NAME;
}

// What an open handle shows of its file.
struct Facts {
    bool disk = false; // a file or folder on a disk, not a device, pipe or console
    DWORD attributes = 0;
    DWORD tag = 0; // the reparse tag, when the attributes mark a reparse point
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool isLink() const { return win32::isLinkTag(attributes, tag); }
    bool isFolder() const { return disk && !isLink() && (attributes & FILE_ATTRIBUTE_DIRECTORY); }
    Kind kind() const {
        if (!disk)
            return Kind::Other;
        if (isLink())
            return Kind::Link;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
    }
};

bool factsOf(HANDLE h, Facts& facts) {
    facts = {};
    facts.disk = ::GetFileType(h) == FILE_TYPE_DISK;
    if (!facts.disk)
        return true;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info))
        return false;
    facts.attributes = info.dwFileAttributes;
    facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    facts.modified = win32::unixSeconds(info.ftLastWriteTime);
    if (facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tagInfo{};
        // A tag that can't be read counts as a link: it is never followed.
        facts.tag =
            ::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tagInfo, sizeof tagInfo)
                ? tagInfo.ReparseTag
                : IO_REPARSE_TAG_SYMLINK;
    }
    return true;
}

// The user the process runs as and the owner its new files get (an elevated administrator's
// files belong to the administrators' group), read once.
struct Identity {
    std::vector<unsigned char> user, owner;
    bool elevated = false;
};

std::vector<unsigned char> tokenPart(HANDLE token, TOKEN_INFORMATION_CLASS what) {
    DWORD size = 0;
    ::GetTokenInformation(token, what, nullptr, 0, &size);
    std::vector<unsigned char> data(size);
    if (size == 0 || !::GetTokenInformation(token, what, data.data(), size, &size))
        data.clear();
    return data;
}

const Identity& identity() {
    static const Identity id = [] {
        Identity made;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return made;
        made.user = tokenPart(token, TokenUser);
        made.owner = tokenPart(token, TokenOwner);
        TOKEN_ELEVATION elevation{};
        DWORD size = 0;
        made.elevated =
            ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
            elevation.TokenIsElevated != 0;
        ::CloseHandle(token);
        return made;
    }();
    return id;
}

PSID userSid() {
    const Identity& id = identity();
    return id.user.empty() ? nullptr
                           : reinterpret_cast<const TOKEN_USER*>(id.user.data())->User.Sid;
}

// Whether the file's owner is the process's user (or the owner it gives its files). A volume
// that keeps no owners (FAT) has every file be the user's.
bool ownedByUs(HANDLE h) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                          nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    const Identity& id = identity();
    bool mine = owner &&
                ((userSid() && ::EqualSid(owner, userSid())) ||
                 (!id.owner.empty() &&
                  ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(id.owner.data())->Owner)));
    ::LocalFree(descriptor);
    return mine;
}

// Whether the system lets this process write the file, or make files in the folder: an open
// for writing that succeeds or fails only because another process holds the file.
bool mayWrite(const std::wstring& path) {
    Handle h = openHandle(path, FILE_WRITE_DATA, kShareAll, true);
    return h || ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Info from the attributes alone, for a file that can't be opened even to read them.
Info infoFromAttributes(const std::wstring& path, bool followLinks) {
    Info info;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(win32::systemPath(path).c_str(), GetFileExInfoStandard, &data))
        return info;
    bool reparse = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (reparse && followLinks)
        return info; // what it points to is out of reach
    info.kind =
        reparse ? Kind::Link
                : (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? Kind::Folder : Kind::File);
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.modified = win32::unixSeconds(data.ftLastWriteTime);
    info.ownerMayWrite = !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    return info;
}

Info infoOf(const std::wstring& path, bool followLinks) {
    Handle h = openHandle(path, FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, followLinks);
    // Without the right to read the owner's settings, which owners always have.
    bool ownerReadable = static_cast<bool>(h);
    if (!h && ::GetLastError() == ERROR_ACCESS_DENIED)
        h = openHandle(path, FILE_READ_ATTRIBUTES, kShareAll, followLinks);
    if (!h)
        return isMissingError(::GetLastError()) ? Info{} : infoFromAttributes(path, followLinks);
    Facts facts;
    if (!factsOf(h.get(), facts))
        return infoFromAttributes(path, followLinks);
    Info info;
    info.kind = facts.kind();
    info.size = facts.size;
    info.modified = facts.modified;
    info.mine = ownerReadable && ownedByUs(h.get());
    info.ownerMayWrite = !(facts.attributes & FILE_ATTRIBUTE_READONLY);
    // A read-only file refuses every writer; a folder's read-only mark keeps nothing out.
    if (info.kind == Kind::Folder || (info.kind == Kind::File && info.ownerMayWrite))
        info.weMayWrite = mayWrite(path);
    return info;
}

bool isFolderAt(const std::wstring& path) {
    Handle h = openHandle(path, FILE_READ_ATTRIBUTES, kShareAll, true);
    Facts facts;
    return h && factsOf(h.get(), facts) && facts.isFolder();
}

std::string randomLetters(std::size_t count) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string letters;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned int r = 0;
        if (rand_s(&r) != 0)
            r = static_cast<unsigned int>(::GetTickCount64() + i * 7919u + ::GetCurrentThreadId());
        letters += kLetters[r % (sizeof kLetters - 1)];
    }
    return letters;
}

// Where the last path part starts, after "/" or "\" or a drive's "C:".
std::size_t nameStart(const std::string& path) {
    std::string::size_type slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        return slash + 1;
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// Folders held open from a root down, released together when the last user goes.
struct HeldFolders {
    std::vector<Handle> handles;
};

// A new file open for writing. A replacement is renamed over its target at commit; a temporary
// file is only closed. The folders it lies in stay held while it lives.
class Win32NewFile final : public NewFile {
  public:
    Win32NewFile(Handle file, std::wstring name, std::wstring target,
                 std::shared_ptr<const HeldFolders> folders)
        : file_(std::move(file)), name_(std::move(name)), target_(std::move(target)),
          folders_(std::move(folders)) {}
    ~Win32NewFile() override {
        file_.reset();
        if (!committed_)
            ::DeleteFileW(win32::systemPath(name_).c_str());
    }
    bool append(const void* data, std::size_t size) override { return writeAt(end_, data, size); }
    bool writeAt(std::uint64_t at, const void* data, std::size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        for (std::size_t done = 0; done < size;) {
            std::size_t want = size - done < kMaxCallBytes ? size - done : kMaxCallBytes;
            std::uint64_t where = at + done;
            OVERLAPPED position{};
            position.Offset = static_cast<DWORD>(where);
            position.OffsetHigh = static_cast<DWORD>(where >> 32);
            DWORD written = 0;
            if (!::WriteFile(file_.get(), bytes + done, static_cast<DWORD>(want), &written,
                             &position))
                return fail(::GetLastError());
            if (written == 0)
                return fail(ERROR_WRITE_FAULT);
            done += written;
        }
        if (at + size > end_)
            end_ = at + size;
        return true;
    }
    bool resize(std::uint64_t size) override {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        if (!::SetFileInformationByHandle(file_.get(), FileEndOfFileInfo, &end, sizeof end))
            return fail(::GetLastError());
        end_ = size;
        return true;
    }
    bool commit() override {
        // A full disk may show only when the file is closed.
        if (!file_.reset())
            return fail(::GetLastError());
        if (!target_.empty() &&
            !::MoveFileExW(win32::systemPath(name_).c_str(), win32::systemPath(target_).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return fail(::GetLastError());
        committed_ = true;
        return true;
    }
    std::string failure() const override { return failure_; }

  private:
    bool fail(DWORD error) {
        failure_ = win32::errorText(error);
        return false;
    }
    Handle file_;
    std::wstring name_, target_;
    std::shared_ptr<const HeldFolders> folders_;
    std::uint64_t end_ = 0;
    bool committed_ = false;
    std::string failure_;
};

// A fresh name beside the path: "." + the name's first 200 characters + "." + six letters.
std::wstring siblingOf(const std::wstring& path) {
    std::size_t start = path.find_last_of(L"\\/");
    start = start == std::wstring::npos ? win32::rootLength(path) : start + 1;
    std::wstring name = path.substr(start, 200);
    if (!name.empty() && IS_HIGH_SURROGATE(name.back()))
        name.pop_back();
    std::wstring letters;
    toWide(randomLetters(6), letters);
    return path.substr(0, start) + L"." + name + L"." + letters;
}

// A new file beside the target that replaces it at commit, with the attributes of the regular
// file there.
std::unique_ptr<NewFile> replaceAt(const std::wstring& target,
                                   std::shared_ptr<const HeldFolders> folders,
                                   std::string& reason) {
    DWORD attributes = 0;
    Handle old = openHandle(target, FILE_READ_ATTRIBUTES, kShareAll, false);
    Facts facts;
    if (old && factsOf(old.get(), facts) && facts.kind() == Kind::File) {
        if (facts.attributes & FILE_ATTRIBUTE_READONLY) {
            reason = win32::errorText(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        attributes = facts.attributes & kKeptAttributes;
    }
    old.reset();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = siblingOf(target);
        Handle file(::CreateFileW(
            win32::systemPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            (attributes ? attributes : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_OPEN_REPARSE_POINT,
            nullptr));
        if (file)
            return std::make_unique<Win32NewFile>(std::move(file), name, target, folders);
        DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            reason = win32::errorText(error);
            return nullptr;
        }
    }
    reason = win32::errorText(ERROR_FILE_EXISTS);
    return nullptr;
}

class Win32ReadFile final : public ReadFile {
  public:
    Win32ReadFile(Handle file, const Facts& facts)
        : file_(std::move(file)), size_(facts.size), modified_(facts.modified) {}
    std::uint64_t size() const override { return size_; }
    std::int64_t modified() const override { return modified_; }
    std::int64_t read(void* into, std::size_t size) override {
        std::int64_t n = readAt(position_, into, size);
        if (n > 0)
            position_ += static_cast<std::uint64_t>(n);
        return n;
    }
    // A read at a position moves the handle's own position, so reads keep theirs here.
    std::int64_t readAt(std::uint64_t at, void* into, std::size_t size) override {
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        DWORD want = static_cast<DWORD>(size < kMaxCallBytes ? size : kMaxCallBytes);
        if (::ReadFile(file_.get(), into, want, &got, &position))
            return got;
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }

  private:
    Handle file_;
    std::uint64_t size_;
    std::int64_t modified_;
    std::uint64_t position_ = 0;
};

// Marks the open file, folder or link for deletion (it goes when its last handle closes),
// clearing a read-only mark first, which Windows would otherwise refuse to delete; the mark
// comes back when the deletion fails.
bool deleteByHandle(HANDLE h, DWORD attributes) {
    bool cleared = false;
    FILE_BASIC_INFO basic{};
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        basic.FileAttributes = attributes & ~FILE_ATTRIBUTE_READONLY;
        if (basic.FileAttributes == 0)
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        cleared = ::SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic) != 0;
    }
    // Deleted at once where the system can (Windows 10 and later), not only at the last close.
    FILE_DISPOSITION_INFO_EX now{FILE_DISPOSITION_FLAG_DELETE |
                                 FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                                 FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
    constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
    if (::SetFileInformationByHandle(h, kDispositionInfoEx, &now, sizeof now))
        return true;
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition))
        return true;
    DWORD error = ::GetLastError();
    if (cleared) {
        basic.FileAttributes = attributes;
        ::SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
    }
    ::SetLastError(error);
    return false;
}

// The path of the open folder as the system resolved it ("\\?\C:\...", "\\?\UNC\...").
bool finalPathOf(HANDLE h, std::wstring& path) {
    DWORD size = ::GetFinalPathNameByHandleW(h, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0)
        return false;
    path.assign(size, L'\0');
    DWORD got = ::GetFinalPathNameByHandleW(h, path.data(), size, FILE_NAME_NORMALIZED);
    if (got == 0 || got >= size)
        return false;
    path.resize(got);
    return true;
}

// Whether the open file is the one at the path it was opened by, not one a link there led to.
// Windows marks its links as reparse points; a link the marks don't show (Wine shows a POSIX
// symbolic link as what it points to) still shows in the path the system resolved. Where no
// resolved path can be had, the marks alone decide.
bool isWhereExpected(HANDLE h, const std::wstring& path) {
    std::wstring actual;
    if (!finalPathOf(h, actual))
        return true;
    return ::CompareStringOrdinal(actual.c_str(), static_cast<int>(actual.size()), path.c_str(),
                                  static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
}

// An entry of a folder being removed: its name, and whether the listing shows a folder.
struct Child {
    std::wstring name;
    bool folder = false;
};

// The entries of the open folder (without "." and ".."), read through its handle: the folder
// held, not whatever its path names now.
bool childrenOf(HANDLE folder, std::vector<Child>& children) {
    // On the heap: removal goes one call deeper per folder level.
    std::vector<std::uint64_t> room(64 * 1024 / sizeof(std::uint64_t));
    auto* buffer = reinterpret_cast<unsigned char*>(room.data());
    FILE_INFO_BY_HANDLE_CLASS what = FileIdBothDirectoryRestartInfo;
    while (::GetFileInformationByHandleEx(folder, what, buffer,
                                          static_cast<DWORD>(room.size() * sizeof room[0]))) {
        what = FileIdBothDirectoryInfo;
        for (std::size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
            std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                // A link's tag stands where other entries keep the size of their extra data.
                bool link = win32::isLinkTag(entry->FileAttributes, entry->EaSize);
                children.push_back(
                    {std::move(name), !link && (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY)});
            }
            if (entry->NextEntryOffset == 0)
                break;
            at += entry->NextEntryOffset;
        }
    }
    return ::GetLastError() == ERROR_NO_MORE_FILES;
}

// Opens an entry of a folder being removed as itself (a link is never followed), with the
// right to list it when it is a folder.
Handle openChild(const std::wstring& path, bool folder) {
    return openHandle(path, kRemoveAccess | (folder ? FILE_LIST_DIRECTORY : 0), kShareNoDelete,
                      false);
}

// Removes the open folder at path and everything in it. Each entry is opened as itself: a link
// or junction is deleted, never entered, so nothing outside the folder is reached.
bool removeTreeAt(HANDLE folder, DWORD attributes, const std::wstring& path) {
    std::vector<Child> children;
    bool removed = childrenOf(folder, children);
    for (const Child& child : children) {
        std::wstring childPath = win32::joined(path, child.name);
        Handle h = openChild(childPath, child.folder);
        Facts facts;
        // An entry that became a folder since the listing is left: it was not opened to list.
        if (!h || !factsOf(h.get(), facts) || facts.isFolder() != child.folder ||
            !isWhereExpected(h.get(), childPath)) {
            removed = false;
            continue;
        }
        if (facts.isFolder())
            removed = removeTreeAt(h.get(), facts.attributes, childPath) && removed;
        else
            removed = deleteByHandle(h.get(), facts.attributes) && removed;
    }
    return removed && deleteByHandle(folder, attributes);
}

// Opens the folder at the path as its path says (links followed) and holds it; false with the
// system's error when there is none.
bool holdRoot(const std::string& root, HeldFolders& held, std::wstring& path, DWORD& error) {
    std::wstring wide;
    if (!toWide(root.empty() ? std::string(".") : root, wide)) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    Handle h = openHandle(wide, kFolderAccess, kShareNoDelete, true);
    Facts facts;
    if (!h || !factsOf(h.get(), facts)) {
        error = ::GetLastError();
        return false;
    }
    if (!facts.isFolder()) {
        error = ERROR_DIRECTORY;
        return false;
    }
    if (!finalPathOf(h.get(), path)) {
        error = ::GetLastError();
        return false;
    }
    held.handles.push_back(std::move(h));
    return true;
}

class Win32Folder final : public Folder {
  public:
    Win32Folder(std::shared_ptr<const HeldFolders> held, std::wstring path)
        : held_(std::move(held)), path_(std::move(path)) {}
    Info info(const std::string& name) override {
        std::wstring wide;
        if (!toWide(name, wide) || !win32::isPlainName(wide))
            return {};
        return infoOf(win32::joined(path_, wide), false);
    }
    std::unique_ptr<NewFile> replace(const std::string& name, std::string& reason) override {
        std::wstring wide;
        if (!toWide(name, wide) || !win32::isPlainName(wide)) {
            reason = win32::errorText(ERROR_INVALID_NAME);
            return nullptr;
        }
        return replaceAt(win32::joined(path_, wide), held_, reason);
    }

  private:
    std::shared_ptr<const HeldFolders> held_;
    std::wstring path_;
};

// How a part of openFolders that could not be opened as a folder failed.
FolderFailure partFailure(const std::wstring& path, std::size_t part, DWORD madeError,
                          DWORD openError) {
    Info there = infoOf(path, false);
    if (there.kind == Kind::Link)
        return {FolderFailure::Link, part, ""};
    if (there.kind != Kind::Missing && there.kind != Kind::Folder)
        return {FolderFailure::NotAFolder, part, ""};
    DWORD error =
        madeError != ERROR_SUCCESS && madeError != ERROR_ALREADY_EXISTS ? madeError : openError;
    return {FolderFailure::CannotMake, part, win32::errorText(error)};
}

// Opens (and when make is set, makes) the part below the held folders without following a
// link; false with the failure.
bool holdPart(HeldFolders& held, std::wstring& path, const std::string& part, std::size_t index,
              bool make, FolderFailure& failure) {
    std::wstring name;
    if (!toWide(part, name) || !win32::isPlainName(name)) {
        failure = {FolderFailure::CannotMake, index, win32::errorText(ERROR_INVALID_NAME)};
        return false;
    }
    std::wstring next = win32::joined(path, name);
    DWORD madeError = ERROR_SUCCESS;
    if (make && !::CreateDirectoryW(win32::systemPath(next).c_str(), nullptr))
        madeError = ::GetLastError();
    Handle h = openHandle(next, kFolderAccess, kShareNoDelete, false);
    DWORD openError = ::GetLastError();
    Facts facts;
    if (h && !isWhereExpected(h.get(), next)) {
        failure = {FolderFailure::Link, index, ""};
        return false;
    }
    if (!h || !factsOf(h.get(), facts) || !facts.isFolder()) {
        failure = partFailure(next, index, madeError, h ? ERROR_DIRECTORY : openError);
        return false;
    }
    held.handles.push_back(std::move(h));
    path = std::move(next);
    return true;
}

// removeTreeBelow's outcome for a part that could not be opened, or is no folder.
RemoveOutcome outcomeOfPart(const std::wstring& path) {
    Info there = infoOf(path, false);
    if (there.kind == Kind::Missing)
        return isMissingError(::GetLastError()) ? RemoveOutcome::Missing : RemoveOutcome::Failed;
    if (there.kind == Kind::Link)
        return RemoveOutcome::LinkOnTheWay;
    return there.kind == Kind::Folder ? RemoveOutcome::Failed : RemoveOutcome::NotAFolder;
}

// Removes the last part of removeTreeBelow: a folder with everything in it, or a link to a
// folder as itself.
RemoveOutcome removeLastPart(const std::wstring& path) {
    Handle h = openChild(path, true);
    if (!h && ::GetLastError() == ERROR_ACCESS_DENIED)
        h = openChild(path, false); // a file, or a link, which need not be listed
    Facts facts;
    if (!h || !factsOf(h.get(), facts))
        return isMissingError(::GetLastError()) ? RemoveOutcome::Missing : RemoveOutcome::Failed;
    // A link the system shows only as what it points to can't be removed as itself.
    if (!isWhereExpected(h.get(), path))
        return RemoveOutcome::Failed;
    if (facts.isLink()) {
        // Only a link to a folder stands for a folder; the link goes, its target stays.
        if (!isFolderAt(path))
            return RemoveOutcome::NotAFolder;
        return deleteByHandle(h.get(), facts.attributes) ? RemoveOutcome::Removed
                                                         : RemoveOutcome::Failed;
    }
    if (!facts.isFolder())
        return RemoveOutcome::NotAFolder;
    return removeTreeAt(h.get(), facts.attributes, path) ? RemoveOutcome::Removed
                                                         : RemoveOutcome::Failed;
}

// A descriptor that lets only the process's user reach a new file.
class OwnerOnly {
  public:
    OwnerOnly() {
        LPWSTR sid = nullptr;
        if (!userSid() || !::ConvertSidToStringSidW(userSid(), &sid))
            return;
        std::wstring text = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
        ::LocalFree(sid);
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                   &descriptor_, nullptr)) {
            attributes_.nLength = sizeof attributes_;
            attributes_.lpSecurityDescriptor = descriptor_;
        }
    }
    ~OwnerOnly() {
        if (descriptor_)
            ::LocalFree(descriptor_);
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;
    // nullptr (the folder's inherited settings) when the descriptor could not be made.
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// The user's temporary folder as the system names it, with "/" between parts as the host
// writes paths; "" when it is not a folder.
std::string userTemporaryFolder() {
    wchar_t buffer[MAX_PATH + 2] = {};
    DWORD size = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (size == 0 || size > MAX_PATH + 1)
        return "";
    std::wstring folder(buffer, size);
    std::size_t root = win32::rootLength(folder);
    while (folder.size() > root && win32::isSeparator(folder.back()))
        folder.pop_back();
    if (!isFolderAt(folder))
        return "";
    std::string text = win32::toUtf8(folder);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

class Win32FileSystem final : public FileSystem {
  public:
    Info info(const std::string& path, bool followLinks) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return {};
        return infoOf(wide, followLinks);
    }

    std::unique_ptr<ReadFile> openRead(const std::string& path, OpenRead& status,
                                       std::string& reason) override {
        std::wstring wide;
        DWORD error = path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME;
        // Reading shares everything: a writer replacing the file is not kept out.
        Handle h;
        if (!path.empty() && toWide(path, wide))
            h = openHandle(wide, GENERIC_READ, kShareAll, true);
        if (!h) {
            if (!wide.empty())
                error = ::GetLastError();
            status = isMissingError(error) ? OpenRead::Missing : OpenRead::Failed;
            reason = win32::errorText(error);
            return nullptr;
        }
        // A device, pipe or console is never read: reading it could wait forever.
        Facts facts;
        if (!factsOf(h.get(), facts) || facts.kind() != Kind::File) {
            status = facts.isFolder() ? OpenRead::Folder : OpenRead::NotRegular;
            reason = facts.isFolder() ? "it is a folder" : "it is not a regular file";
            return nullptr;
        }
        status = OpenRead::Opened;
        return std::make_unique<Win32ReadFile>(std::move(h), facts);
    }

    std::unique_ptr<NewFile> replace(const std::string& path, std::string& reason) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide)) {
            reason = win32::errorText(path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME);
            return nullptr;
        }
        return replaceAt(wide, nullptr, reason);
    }

    std::string temporaryFolder() override { return userTemporaryFolder(); }

    std::unique_ptr<NewFile> createTemporary(const std::string& folder, const std::string& tail,
                                             std::string& path, std::string& reason) override {
        path.clear();
        std::string prefix = folder.empty() || folder.find_last_of("/\\") == folder.size() - 1
                                 ? folder + "~KX"
                                 : folder + "/~KX";
        OwnerOnly ownerOnly;
        DWORD error = ERROR_FILE_EXISTS;
        for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
            std::string candidate = prefix + randomLetters(6) + tail;
            std::wstring wide;
            if (!toWide(candidate, wide)) {
                error = ERROR_INVALID_NAME;
                break;
            }
            Handle h(::CreateFileW(win32::systemPath(wide).c_str(), GENERIC_WRITE, 0,
                                   ownerOnly.attributes(), CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (h) {
                path = candidate;
                return std::make_unique<Win32NewFile>(std::move(h), wide, L"", nullptr);
            }
            error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS)
                error = ERROR_FILE_EXISTS;
        }
        reason = win32::errorText(error);
        return nullptr;
    }

    std::unique_ptr<Folder> openFolders(const std::string& root,
                                        const std::vector<std::string>& parts, bool make,
                                        FolderFailure& failure) override {
        failure = {};
        if (make && !root.empty())
            makeFolders(root);
        auto held = std::make_shared<HeldFolders>();
        std::wstring path;
        DWORD error = ERROR_SUCCESS;
        if (!holdRoot(root, *held, path, error)) {
            failure = {FolderFailure::Root, parts.size(), win32::errorText(error)};
            return nullptr;
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!holdPart(*held, path, parts[i], i, make, failure))
                return nullptr;
        return std::make_unique<Win32Folder>(std::move(held), path);
    }

    ListState listFolder(const std::string& path, std::vector<Entry>* entries,
                         std::string& reason) override {
        std::wstring wide;
        if (path.empty())
            return ListState::Missing;
        if (!toWide(path, wide)) {
            reason = win32::errorText(ERROR_INVALID_NAME);
            return ListState::Unreadable;
        }
        WIN32_FIND_DATAW data{};
        HANDLE find = ::FindFirstFileExW(win32::systemPath(win32::joined(wide, L"*")).c_str(),
                                         FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE)
            return listFailure(wide, ::GetLastError(), reason);
        do {
            std::wstring name = data.cFileName;
            if (!entries || name == L"." || name == L"..")
                continue;
            Kind kind = win32::isLinkTag(data.dwFileAttributes, data.dwReserved0) ? Kind::Link
                        : (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)      ? Kind::Folder
                                                                                  : Kind::File;
            entries->push_back(
                {win32::toUtf8(name), kind, win32::unixSeconds(data.ftLastWriteTime)});
        } while (::FindNextFileW(find, &data));
        DWORD error = ::GetLastError();
        ::FindClose(find);
        if (error == ERROR_NO_MORE_FILES)
            return ListState::Listable;
        reason = win32::errorText(error);
        return ListState::Unreadable;
    }

    MakeFolder makeFolder(const std::string& path) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return MakeFolder::Failed;
        std::wstring system = win32::systemPath(wide);
        if (::CreateDirectoryW(system.c_str(), nullptr))
            return MakeFolder::Made;
        DWORD error = ::GetLastError();
        // A drive's root is refused as access denied, not as being there.
        if (error == ERROR_ALREADY_EXISTS ||
            ::GetFileAttributesW(system.c_str()) != INVALID_FILE_ATTRIBUTES)
            return MakeFolder::Exists;
        return MakeFolder::Failed;
    }

    bool makeFolders(const std::string& path) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return false;
        std::size_t at = win32::rootLength(wide);
        while (at < wide.size()) {
            while (at < wide.size() && win32::isSeparator(wide[at]))
                ++at;
            while (at < wide.size() && !win32::isSeparator(wide[at]))
                ++at;
            std::wstring upTo = wide.substr(0, at);
            if (!::CreateDirectoryW(win32::systemPath(upTo).c_str(), nullptr) &&
                ::GetLastError() != ERROR_ALREADY_EXISTS && !isFolderAt(upTo))
                break;
        }
        return isFolderAt(wide);
    }

    RemoveOutcome removeTreeBelow(const std::string& root,
                                  const std::vector<std::string>& parts) override {
        if (root.empty() || parts.empty())
            return RemoveOutcome::Failed;
        HeldFolders held;
        std::wstring path;
        DWORD error = ERROR_SUCCESS;
        if (!holdRoot(root, held, path, error))
            return isMissingError(error) ? RemoveOutcome::Missing : RemoveOutcome::Failed;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            std::wstring name;
            if (!toWide(parts[i], name) || !win32::isPlainName(name))
                return RemoveOutcome::Failed;
            std::wstring next = win32::joined(path, name);
            if (i + 1 == parts.size())
                return removeLastPart(next);
            Handle h = openHandle(next, kFolderAccess, kShareNoDelete, false);
            Facts facts;
            if (h && !isWhereExpected(h.get(), next))
                return RemoveOutcome::LinkOnTheWay;
            if (!h || !factsOf(h.get(), facts) || !facts.isFolder())
                return outcomeOfPart(next);
            held.handles.push_back(std::move(h));
            path = std::move(next);
        }
        return RemoveOutcome::Failed;
    }

    bool removeFile(const std::string& path) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return false;
        Handle h = openHandle(wide, kRemoveAccess, kShareNoDelete, false);
        Facts facts;
        // A folder is not a file; a link to one is.
        if (!h || !factsOf(h.get(), facts) || facts.isFolder() || !facts.disk)
            return false;
        return deleteByHandle(h.get(), facts.attributes);
    }

    bool freeBytes(const std::string& path, std::uint64_t& bytes) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return false;
        // A share's name needs its trailing separator; any folder of a disk may follow it.
        if (!win32::isSeparator(wide.back()))
            wide += L'\\';
        ULARGE_INTEGER forCaller{}, total{}, free{};
        if (!::GetDiskFreeSpaceExW(win32::systemPath(wide).c_str(), &forCaller, &total, &free))
            return false;
        // Every free byte, not only those this user's quota leaves.
        bytes = free.QuadPart;
        return true;
    }

    // An elevated administrator: one who may take any file over.
    bool privileged() override { return identity().elevated; }

  private:
    static ListState listFailure(const std::wstring& path, DWORD error, std::string& reason) {
        Info there = infoOf(path, true);
        if (there.kind == Kind::Folder && error == ERROR_FILE_NOT_FOUND)
            return ListState::Listable; // a drive's root with nothing in it
        if (there.kind == Kind::Missing && isMissingError(error))
            return ListState::Missing;
        reason = win32::errorText(
            there.kind == Kind::Folder || there.kind == Kind::Missing ? error : ERROR_DIRECTORY);
        return ListState::Unreadable;
    }
};

} // namespace

std::string siblingName(const std::string& path) {
    std::size_t start = nameStart(path);
    std::string name = path.substr(start, 200);
    // Whole characters only: a cut one would make the name no UTF-8.
    std::size_t lead = name.size();
    while (lead > 0 && (static_cast<unsigned char>(name[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0 && static_cast<unsigned char>(name[lead - 1]) >= 0xC0) {
        auto first = static_cast<unsigned char>(name[lead - 1]);
        std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        if (name.size() - (lead - 1) < length)
            name.resize(lead - 1);
    }
    return path.substr(0, start) + "." + name + "." + randomLetters(6);
}

FileSystem& systemFileSystem() {
    static Win32FileSystem system;
    return system;
}

} // namespace files
