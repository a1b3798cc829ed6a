#include "FileUtils.h"

#include <boost/nowide/fstream.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char emptyText[] = "";

bool endsWithSlash(const std::string& path) {
    return !path.empty() && path.back() == '/';
}

std::string::size_type lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

// Each operation keeps its own result text.
const char* keep(std::string& slot, std::string value) {
    slot = std::move(value);
    return slot.empty() ? emptyText : slot.c_str();
}

std::string& tempText() {
    static std::string s;
    return s;
}
std::string& dirText() {
    static std::string s;
    return s;
}
std::string& baseText() {
    static std::string s;
    return s;
}
std::string& stemText() {
    static std::string s;
    return s;
}
std::string& extensionText() {
    static std::string s;
    return s;
}
std::string& intText() {
    static std::string s;
    return s;
}

std::string tempFolder() {
    const char* env = std::getenv("TMPDIR");
    std::string folder = (env && *env) ? env : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string formatDetail(const char* format, const std::string& path) {
    // The text grows with the path; nothing is cut.
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += path;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

const char* tempFilePath() {
    tempText().clear();
    std::string pattern = tempFolder() + "/~KXXXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::printf("mkstemp failed with error %d.\n", errno);
        return keep(tempText(), "");
    }
    close(fd);
    ::unlink(pattern.c_str());
    return keep(tempText(), pattern);
}

const char* dirName(const std::string& path) {
    std::string copy = path;
    if (endsWithSlash(copy))
        copy.pop_back();
    auto pos = lastSeparator(copy);
    if (pos == std::string::npos || pos == 0)
        return keep(dirText(), "");
    return keep(dirText(), copy.substr(0, pos));
}

const char* baseName(const std::string& path) {
    std::string copy = path;
    if (endsWithSlash(copy))
        copy.pop_back();
    auto pos = lastSeparator(copy);
    return keep(baseText(), pos == std::string::npos ? copy : copy.substr(pos + 1));
}

const char* stemName(const std::string& path) {
    std::string base = baseName(path);
    if (base.empty())
        return keep(stemText(), "");
    if (endsWithSlash(path))
        return keep(stemText(), base);
    auto dot = base.rfind('.');
    return keep(stemText(), dot == std::string::npos ? base : base.substr(0, dot));
}

const char* extensionOf(const std::string& path) {
    if (path.empty() || endsWithSlash(path))
        return keep(extensionText(), "");
    auto dot = path.rfind('.');
    return keep(extensionText(), dot == std::string::npos ? "" : path.substr(dot + 1));
}

bool makeDir(const std::string& folder, std::string& detail) {
    detail.clear();
    if (folder.empty()) {
        detail = "The dir parameter is empty.";
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(folder), ec);
    return true;
}

bool makeDirFor(const std::string& path, std::string& detail) {
    detail.clear();
    std::string folder = endsWithSlash(path) ? path.substr(0, path.size() - 1) : dirName(path);
    if (folder.empty()) {
        detail = "The dir parameter is empty.";
        return false;
    }
    makeDir(folder, detail);
    return true;
}

const char* intToString(int32_t value) {
    return keep(intText(), std::to_string(value));
}

bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail) {
    detail.clear();
    block = nullptr;
    size = 0;
    std::string p = path ? path : "";
    if (endsWithSlash(p))
        return true;
    std::error_code ec;
    if (fs::is_directory(fs::path(p), ec)) {
        detail = formatDetail("Unable open the file: \"%s\" to read.", p);
        return false;
    }
    boost::nowide::ifstream in(p.c_str(), std::ios::in | std::ios::binary);
    if (!in.good()) {
        in.close();
        detail = formatDetail("Unable open the file: \"%s\" to read.", p);
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    if (end <= 0) {
        // A folder opened as a file gives no size either.
        in.close();
        detail = formatDetail(
            end == 0 ? "The file: \"%s\" is empty." : "Unable open the file: \"%s\" to read.", p);
        return false;
    }
    auto* data = new (std::nothrow) unsigned char[static_cast<std::size_t>(end)]();
    if (!data) {
        detail = formatDetail("Not enough memory to read the file: \"%s\".", p);
        return false;
    }
    in.read(reinterpret_cast<char*>(data), end);
    in.close();
    block = data;
    size = static_cast<uint64_t>(end);
    return true;
}

bool writeWholeFile(const char* path, const unsigned char* data, uint64_t size,
                    std::string& detail) {
    detail.clear();
    std::string p = path ? path : "";
    if (data == nullptr) {
        if (endsWithSlash(p))
            return makeDirFor(p, detail);
        detail = "The memory data is NULL.";
        return false;
    }
    boost::nowide::ofstream out(p.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out.good()) {
        out.close();
        detail = formatDetail("Unable open the file: \"%s\" to write.", p);
        return false;
    }
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (out.bad()) {
        out.close();
        detail = formatDetail("Error writing the file: \"%s\".", p);
        return false;
    }
    out.close();
    return true;
}

bool createPrivateFile(const char* path, std::string& detail) {
    detail.clear();
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        detail = formatDetail("Unable to create the temporary file: \"%s\" (the name is taken).",
                              path ? path : "");
        return false;
    }
    ::close(fd);
    return true;
}
