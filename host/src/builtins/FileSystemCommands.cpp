// Built-in file commands: getFileList, filetest and sysFile. Everything goes through the
// file-system API; no path can act as a command.
#include <hostsim/core/Host.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hostsim {

namespace {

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
    // Read straight from the folder: plug-ins list folders of thousands of entries.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.length() ? folder.asChar() : ".")) {
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (fnmatch(spec.asChar(), name, 0) == 0)
                names.emplace_back(name);
        }
        closedir(dir);
    }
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
    std::string p = objs[0].asChar();
    std::error_code ec;
    bool ok;
    struct stat info {};
    if (db.isFlagSet("-d"))
        ok = stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    else if (db.isFlagSet("-f"))
        ok = fs::is_regular_file(p, ec);
    else if (db.isFlagSet("-r"))
        ok = access(p.c_str(), R_OK) == 0;
    else if (db.isFlagSet("-w"))
        ok = access(p.c_str(), W_OK) == 0;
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
    std::string p = objs[0].asChar();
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
        fs::rename(p, target.asChar(), ec);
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
