#include "Win32RemoveTree.h"

#include "Win32Handles.h"

namespace files::win32 {

namespace {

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

} // namespace

RemoveOutcome removeTreeBelow(const std::string& root, const std::vector<std::string>& parts) {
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

} // namespace files::win32
