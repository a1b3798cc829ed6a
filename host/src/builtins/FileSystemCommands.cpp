// Built-in file commands: getFileList, filetest and sysFile. Everything goes through the
// file-system API; no path can act as a command.
#include <hostsim/core/Host.h>

#include <hostsim/api/Text.h>

#include "base/Patterns.h"
#include "base/Utf8Path.h"
#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace hostsim {

namespace {

// The names in a folder ("." and ".." aside) that the glob matches, unsorted.
std::vector<std::string> folderNames(const std::string& folder, const std::string& spec) {
    std::vector<std::string> names;
#if defined(_WIN32)
    std::error_code ec;
    for (fs::directory_iterator it(utf8Path(folder.empty() ? "." : folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string name = utf8Text(it->path().filename());
        if (globMatches(spec, name))
            names.push_back(std::move(name));
    }
#else
    // Read straight from the folder: plug-ins list folders of thousands of entries.
    if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (globMatches(spec, name))
                names.emplace_back(name);
        }
        closedir(dir);
    }
#endif
    return names;
}

// Whether the path is a folder, following links; whether the process may read or write it.
bool isFolder(const std::string& p) {
#if defined(_WIN32)
    std::error_code ec;
    return fs::is_directory(utf8Path(p), ec);
#else
    struct stat info {};
    return stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}
bool mayAccess(const std::string& p, bool write) {
#if defined(_WIN32)
    // Anything that exists may be read; a read-only mark refuses writing.
    std::wstring wide = utf8Path(p).wstring();
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return !write || (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
           (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    return access(p.c_str(), write ? W_OK : R_OK) == 0;
#endif
}

// getFileList -folder DIR [-filespec GLOB]: names of the files and folders in DIR, sorted.
MSyntax getFileListSyntax() {
    MSyntax list;
    list.addFlag("-fld", "-folder", MSyntax::kString);
    list.addFlag("-fs", "-filespec", MSyntax::kString);
    return list;
}
MStatus getFileList(Host&, const MArgDatabase& db, Value& r) {
    MString folder, spec("*");
    db.getFlagArgument("-fld", 0, folder);
    if (db.isFlagSet("-fs"))
        db.getFlagArgument("-fs", 0, spec);
    std::vector<std::string> names = folderNames(toStd(folder), toStd(spec));
    std::sort(names.begin(), names.end());
    r = Value::ofStringArray(std::move(names));
    return MS::kSuccess;
}

// filetest -d|-f|-r|-w|-e|-s PATH: 1 when the path is such, else 0.
MSyntax filetestSyntax() {
    MSyntax test;
    for (auto [s, l] : {std::pair{"-d", "-directory"},
                        {"-f", "-file"},
                        {"-r", "-readable"},
                        {"-w", "-writable"},
                        {"-e", "-exists"},
                        {"-s", "-nonEmpty"}})
        test.addFlag(s, l);
    test.setObjectType(MSyntax::kStringObjects, 1, 1);
    return test;
}
MStatus filetest(Host&, const MArgDatabase& db, Value& r) {
    MStringArray objs;
    db.getObjects(objs);
    std::string path = toStd(objs[0]);
    fs::path p = utf8Path(path);
    std::error_code ec;
    bool ok;
    if (db.isFlagSet("-d"))
        ok = isFolder(path);
    else if (db.isFlagSet("-f"))
        ok = fs::is_regular_file(p, ec);
    else if (db.isFlagSet("-r"))
        ok = mayAccess(path, false);
    else if (db.isFlagSet("-w"))
        ok = mayAccess(path, true);
    else if (db.isFlagSet("-s"))
        ok = fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0;
    else
        ok = fs::exists(p, ec);
    r = Value::ofInt(ok ? 1 : 0);
    return MS::kSuccess;
}

// sysFile -makeDir|-delete|-removeEmptyDir PATH, sysFile -rename NEW OLD: 1 on success.
MSyntax sysFileSyntax() {
    MSyntax sys;
    sys.addFlag("-md", "-makeDir");
    sys.addFlag("-del", "-delete");
    sys.addFlag("-red", "-removeEmptyDir");
    sys.addFlag("-ren", "-rename", MSyntax::kString);
    sys.setObjectType(MSyntax::kStringObjects, 1, 1);
    return sys;
}
MStatus sysFile(Host&, const MArgDatabase& db, Value& r) {
    MStringArray objs;
    db.getObjects(objs);
    fs::path p = utf8Path(toStd(objs[0]));
    std::error_code ec;
    bool ok = false;
    if (db.isFlagSet("-md")) {
        fs::create_directories(p, ec);
        ok = fs::is_directory(p, ec);
    } else if (db.isFlagSet("-del")) {
        ok = fs::is_regular_file(p, ec) && fs::remove(p, ec);
    } else if (db.isFlagSet("-red")) {
        ok = fs::is_directory(p, ec) && fs::is_empty(p, ec) && fs::remove(p, ec);
    } else if (db.isFlagSet("-ren")) {
        MString target;
        db.getFlagArgument("-ren", 0, target);
        fs::rename(p, utf8Path(toStd(target)), ec);
        ok = !ec;
    }
    r = Value::ofInt(ok ? 1 : 0);
    return MS::kSuccess;
}

const BuiltinCommand kFileSystemCommands[] = {
    {"getFileList", getFileListSyntax, getFileList},
    {"filetest", filetestSyntax, filetest},
    {"sysFile", sysFileSyntax, sysFile},
};

} // namespace

void registerFileSystemCommands(Host& host) {
    addBuiltins(host, kFileSystemCommands);
}

} // namespace hostsim
