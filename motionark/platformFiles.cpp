#include "platformFiles.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>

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

bool removeFolderTree(const std::string& given) {
    // A trailing "/" would make the system follow a symbolic link, so that the folder it points
    // to would be emptied instead of the link being removed: look at the path without it.
    std::string path = given;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return false;
    std::error_code ec;
    fs::file_status own = fs::symlink_status(path, ec);
    if (ec)
        return false;
    if (fs::is_symlink(own)) {
        if (!fs::is_directory(path, ec))
            return false;
        return fs::remove(path, ec) && !ec;
    }
    if (!fs::is_directory(own))
        return false;
    fs::remove_all(path, ec);
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

bool writeTextFile(const std::string& path, std::initializer_list<std::string_view> pieces) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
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
    // A full disk shows only in a short write or a failed close; either means the file on
    // disk is not the backup, so it is a failure like a file that cannot be opened.
    bool written = std::fwrite(stored.data(), 1, stored.size(), out) == stored.size();
    return std::fclose(out) == 0 && written;
}

} // namespace platformFiles
