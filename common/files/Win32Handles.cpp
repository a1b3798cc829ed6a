/*
 * Opens files and folders by handle and reads from the handle what each one is, so answers
 * describe the object actually opened. infoOf tries a full open, then a weaker one, and at last
 * bare attributes. deleteByHandle removes a file through its open handle. holdRoot and
 * isWhereExpected support holding a chain of folders. Links are opened as themselves unless
 * followLinks is set.
 */
#include "Win32Handles.h"

#include "Win32Security.h"

namespace files::win32 {

Handle openHandle(const std::wstring& path, DWORD access, DWORD share, bool followLinks) {
    // Backup semantics is what lets CreateFileW open a folder. Without followLinks, a link is
    // opened as itself.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return Handle(::CreateFileW(win32::systemPath(path).c_str(), access, share, nullptr,
                                OPEN_EXISTING, flags, nullptr));
}

bool isMissingError(DWORD error) {
    // Counts as missing a file, a path, a drive, a network host or a share that is not there.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH ||
           error == ERROR_BAD_NET_NAME;
}

bool factsOf(HANDLE h, Facts& facts) {
    facts = {};
    // A handle that is not a disk file, such as a device, pipe or console, returns true with disk
    // false and every other fact left zero. Size joins the two 32-bit halves, so high 1 and low 5
    // give 4294967301.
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

namespace {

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

} // namespace

Info infoOf(const std::wstring& path, bool followLinks) {
    // The first open also asks to read security, for ownedByUs. When that is denied, a second open
    // for attributes alone still lets the rest be read, and mine stays false.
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

bool deleteByHandle(HANDLE h, DWORD attributes) {
    // Read-only is cleared first for the older disposition call. Zero times in FILE_BASIC_INFO
    // leave the times unchanged, and an attribute value of 0 would mean no change, so NORMAL is
    // written instead.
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
    // The older disposition deletes the file only when its last handle closes.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition))
        return true;
    // On failure the read-only mark is put back and the delete's error restored, so the caller's
    // GetLastError sees it.
    DWORD error = ::GetLastError();
    if (cleared) {
        basic.FileAttributes = attributes;
        ::SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
    }
    ::SetLastError(error);
    return false;
}

bool finalPathOf(HANDLE h, std::wstring& path) {
    // With no buffer, the call returns the size needed including the terminator. The second call
    // returns the length without it, and a value not below size means the path grew between the
    // two calls.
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

bool isWhereExpected(HANDLE h, const std::wstring& path) {
    std::wstring actual;
    // When the final path cannot be read, the handle counts as where expected.
    if (!finalPathOf(h, actual))
        return true;
    return ::CompareStringOrdinal(actual.c_str(), static_cast<int>(actual.size()), path.c_str(),
                                  static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
}

bool holdRoot(const std::string& root, HeldFolders& held, std::wstring& path, DWORD& error) {
    std::wstring wide;
    // An empty root means the current folder. Unlike the parts, the root follows links, and path
    // becomes its final normalized path, the form isWhereExpected later compares joined paths
    // against.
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

} // namespace files::win32
