// The file command: new, open, save, rename and type of the scene file.
#include <hostsim/core/Host.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"

namespace hostsim {

void registerSceneCommands(Host& host) {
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
    addBuiltin(
        host.commands(), "file", file, [&host](const MArgDatabase& db, const MArgList&, Value& r) {
            MStringArray objs;
            db.getObjects(objs);
            std::string path = objs.length() ? objs[0].asChar() : "";
            auto needPath = [&](const char* flag) {
                if (!path.empty())
                    return true;
                host.output().write(OutputKind::Error,
                                    std::string("file ") + flag + " needs a file path.");
                return false;
            };
            if (db.isQuery()) {
                if (db.isFlagSet("-sn")) {
                    bool untitled = host.currentFile() == host.sceneFolder() + "/untitled";
                    r = Value::ofString(untitled ? "" : host.currentFile());
                } else if (db.isFlagSet("-typ")) {
                    r = Value::ofStringArray({host.fileType()});
                }
                return MStatus(MS::kSuccess);
            }
            if (db.isFlagSet("-n"))
                return host.newScene();
            if (db.isFlagSet("-o")) {
                if (!needPath("-open"))
                    return MStatus(MS::kFailure);
                MStatus s = host.openScene(path);
                if (s)
                    r = Value::ofString(host.currentFile());
                return s;
            }
            if (db.isFlagSet("-rn")) {
                if (!needPath("-rename"))
                    return MStatus(MS::kFailure);
                host.setCurrentFile(path);
                r = Value::ofString(host.currentFile());
            }
            if (db.isFlagSet("-typ")) {
                MString type;
                db.getFlagArgument("-typ", 0, type);
                if (type != "mayaAscii" && type != "mayaBinary") {
                    host.output().write(OutputKind::Error, "Unknown file type \"" +
                                                               std::string(type.asChar()) + "\".");
                    return MStatus(MS::kFailure);
                }
                host.setFileType(type.asChar());
            }
            if (db.isFlagSet("-s")) {
                MStatus s = host.saveScene();
                if (s)
                    r = Value::ofString(host.currentFile());
                return s;
            }
            return MStatus(MS::kSuccess);
        });
}

} // namespace hostsim
