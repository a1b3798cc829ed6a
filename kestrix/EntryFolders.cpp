/*
 * Splits entry names into folder parts, opens the extraction folder and the parts below it through
 * the file system, and decides whether an existing file may be overwritten. Failures come back as
 * reason texts built from the path reached so far, not as codes.
 */
#include "EntryFolders.h"

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string joined(const std::string& folder, const std::string& part) {
    if (folder.empty())
        return part;
    // A folder that already ends in "/" gets no second separator.
    return folder.back() == '/' ? folder + part : folder + "/" + part;
}

} // namespace

std::vector<std::string> entryNameParts(const std::string& name) {
    std::vector<std::string> parts;
    // The loop runs until start passes the size, so a last part after the final "/" is still
    // taken. For example, "a//./b/" gives {"a", "b"}.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

std::unique_ptr<files::Folder> openEntryFolder(const std::string& folder,
                                               const std::vector<std::string>& parts,
                                               std::string& reason) {
    files::FolderFailure failure;
    std::unique_ptr<files::Folder> opened =
        files::fileSystem().openFolders(folder, parts, true, failure);
    if (opened)
        return opened;
    if (failure.what == files::FolderFailure::Root) {
        reason = "can't go into the folder " + quoted(folder) + " (" + failure.reason + ")";
        return nullptr;
    }
    std::string path = folder;
    // Rebuilds the path up to and including the failing part for the reason. For example, folder
    // "out", parts {a, b, c} and a failure at part 1 give "out/a/b".
    for (std::size_t i = 0; i <= failure.part && i < parts.size(); ++i)
        path = joined(path, parts[i]);
    if (failure.what == files::FolderFailure::Link)
        reason = "lies below " + quoted(path) + ", a symbolic link";
    else if (failure.what == files::FolderFailure::NotAFolder)
        reason = "lies below " + quoted(path) + ", which is not a folder";
    else
        reason = "lies below " + quoted(path) + ", which can't be made (" + failure.reason + ")";
    return nullptr;
}

bool mayReplaceFile(const files::Info& info, const std::string& shown, std::string& reason) {
    // For the user's own file only the owner's write bit counts, whatever else the system would
    // allow.
    if (info.mine) {
        if (info.ownerMayWrite)
            return true;
        reason = "would replace the read-only file " + quoted(shown);
        return false;
    }
    // A privileged process may write any file: that says nothing of whether this one should
    // be replaced, so another user's file is left alone.
    if (!files::fileSystem().privileged() && info.weMayWrite)
        return true;
    reason = "would replace " + quoted(shown) + ", a file of another user";
    return false;
}
