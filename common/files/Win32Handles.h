// Handles of files and folders on Windows: opened as themselves or through links, what they
// show, folders held open while paths below them are used, deletion through a handle.
#pragma once
#include "FileSystem.h"
#include "Win32Paths.h"

#include <string>
#include <vector>

namespace files::win32 {

// A held folder shares reading and writing (files are made and renamed in it), not deletion.
constexpr DWORD kFolderAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kShareNoDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = kShareNoDelete | FILE_SHARE_DELETE;
// What a file in a removed tree is opened with: enough to clear its read-only mark and delete it.
constexpr DWORD kRemoveAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;

// Opens what is at the path (a folder too), as itself or, with followLinks, what a link there
// points to.
Handle openHandle(const std::wstring& path, DWORD access, DWORD share, bool followLinks);

// Whether the error says nothing is at the path.
bool isMissingError(DWORD error);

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

bool factsOf(HANDLE h, Facts& facts);

// What is at the path (see FileSystem::info).
Info infoOf(const std::wstring& path, bool followLinks);

// Whether a folder is at the path, links followed.
bool isFolderAt(const std::wstring& path);

// Marks the open file, folder or link for deletion (it goes when its last handle closes),
// clearing a read-only mark first, which Windows would otherwise refuse to delete; the mark
// comes back when the deletion fails.
bool deleteByHandle(HANDLE h, DWORD attributes);

// The path of the open file or folder as the system resolved it ("\\?\C:\...",
// "\\?\UNC\...").
bool finalPathOf(HANDLE h, std::wstring& path);

// Whether the open file is the one at the path it was opened by, not one a link there led to.
// Windows marks its links as reparse points; a link the marks don't show (Wine shows a POSIX
// symbolic link as what it points to) still shows in the path the system resolved. Where no
// resolved path can be had, the marks alone decide.
bool isWhereExpected(HANDLE h, const std::wstring& path);

// Folders held open from a root down, released together when the last user goes.
struct HeldFolders {
    std::vector<Handle> handles;
};

// Opens the folder at the path as its path says (links followed) and holds it, giving its
// resolved path; false with the system's error when there is none.
bool holdRoot(const std::string& root, HeldFolders& held, std::wstring& path, DWORD& error);

} // namespace files::win32
