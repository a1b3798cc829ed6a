// The file command: new, open, save, rename and type of the scene file.
#include <hostsim/core/Host.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"

namespace hostsim {

namespace {

MSyntax fileSyntax() {
    MSyntax file;
    file.enableQuery();
    file.addFlag("-n", "-new");
    file.addFlag("-o", "-open");
    file.addFlag("-s", "-save");
    file.addFlag("-rn", "-rename");
    file.addFlag("-typ", "-type", MSyntax::kString);
    file.addFlag("-f", "-force");
    file.addFlag("-sn", "-sceneName");
    file.setObjectType(MSyntax::kStringObjects, 0, 1);
    return file;
}

// file -q -sceneName: the scene's path, "" while it is untitled; file -q -type: its type.
MStatus queryFile(Host& host, const MArgDatabase& db, Value& r) {
    if (db.isFlagSet("-sn")) {
        bool untitled = host.currentFile() == host.sceneFolder() + "/untitled";
        r = Value::ofString(untitled ? "" : host.currentFile());
    } else if (db.isFlagSet("-typ")) {
        r = Value::ofStringArray({host.fileType()});
    }
    return MS::kSuccess;
}

// The path a flag acts on: the command's object; shows an error when there is none.
bool pathGiven(Host& host, const std::string& path, const char* flag) {
    if (!path.empty())
        return true;
    host.output().write(OutputKind::Error, std::string("file ") + flag + " needs a file path.");
    return false;
}

MStatus openFile(Host& host, const std::string& path, Value& r) {
    if (!pathGiven(host, path, "-open"))
        return MS::kFailure;
    MStatus s = host.openScene(path);
    if (s)
        r = Value::ofString(host.currentFile());
    return s;
}

// file -type TYPE: the type the next save writes, "mayaAscii" or "mayaBinary".
MStatus setFileType(Host& host, const MArgDatabase& db) {
    MString type;
    db.getFlagArgument("-typ", 0, type);
    if (type != "mayaAscii" && type != "mayaBinary")
        return fail(host, "Unknown file type \"" + std::string(type.asChar()) + "\".");
    host.setFileType(type.asChar());
    return MS::kSuccess;
}

// file -new, -open PATH, and -rename PATH, -type TYPE, -save in that order when given together.
MStatus file(Host& host, const MArgDatabase& db, Value& r) {
    if (db.isQuery())
        return queryFile(host, db, r);
    MStringArray objs;
    db.getObjects(objs);
    std::string path = objs.length() ? objs[0].asChar() : "";
    if (db.isFlagSet("-n"))
        return host.newScene();
    if (db.isFlagSet("-o"))
        return openFile(host, path, r);
    if (db.isFlagSet("-rn")) {
        if (!pathGiven(host, path, "-rename"))
            return MS::kFailure;
        host.setCurrentFile(path);
        r = Value::ofString(host.currentFile());
    }
    if (db.isFlagSet("-typ")) {
        if (MStatus s = setFileType(host, db); !s)
            return s;
    }
    if (db.isFlagSet("-s")) {
        MStatus s = host.saveScene();
        if (s)
            r = Value::ofString(host.currentFile());
        return s;
    }
    return MS::kSuccess;
}

const BuiltinCommand kSceneCommands[] = {
    {"file", fileSyntax, file},
};

} // namespace

void registerSceneCommands(Host& host) {
    addBuiltins(host, kSceneCommands);
}

} // namespace hostsim
