#include "EntryFolders.h"

#include "FileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string joined(const std::string& folder, const std::string& part) {
    if (folder.empty())
        return part;
    return folder.back() == '/' ? folder + part : folder + "/" + part;
}

} // namespace

std::vector<std::string> entryNameParts(const std::string& name) {
    std::vector<std::string> parts;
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

int openExtractionRoot(const std::string& folder, std::string& reason) {
    std::string ignored;
    if (!folder.empty())
        makeDir(folder, ignored);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        reason = "can't go into the folder " + quoted(folder) + " (" + std::strerror(errno) + ")";
    return fd;
}

int openFoldersBelow(int rootFd, const std::string& shown, const std::vector<std::string>& parts,
                     std::string& reason) {
    int fd = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        reason = "can't go into the folder " + quoted(shown) + " (" + std::strerror(errno) + ")";
        return -1;
    }
    std::string path = shown;
    for (const auto& part : parts) {
        path = joined(path, part);
        int made = ::mkdirat(fd, part.c_str(), 0777);
        int madeError = errno;
        int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int openError = errno;
        if (next < 0) {
            struct stat st;
            bool there = ::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (there && S_ISLNK(st.st_mode))
                reason = "lies below " + quoted(path) + ", a symbolic link";
            else if (there && !S_ISDIR(st.st_mode))
                reason = "lies below " + quoted(path) + ", which is not a folder";
            else
                reason = "lies below " + quoted(path) + ", which can't be made (" +
                         std::strerror(made != 0 && madeError != EEXIST ? madeError : openError) +
                         ")";
            ::close(fd);
            return -1;
        }
        ::close(fd);
        fd = next;
    }
    return fd;
}

bool mayReplaceFileAt(int folderFd, const std::string& name, const struct stat& st,
                      const std::string& shown, std::string& reason) {
    if (st.st_uid == ::geteuid()) {
        if ((st.st_mode & S_IWUSR) != 0)
            return true;
        reason = "would replace the read-only file " + quoted(shown);
        return false;
    }
    // A privileged process may write any file: that says nothing of whether this one should
    // be replaced, so another user's file is left alone.
    if (::geteuid() != 0 && ::faccessat(folderFd, name.c_str(), W_OK, 0) == 0)
        return true;
    reason = "would replace " + quoted(shown) + ", a file of another user";
    return false;
}
