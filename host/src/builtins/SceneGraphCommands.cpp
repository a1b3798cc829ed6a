// Built-in scene graph commands: createNode, rename, delete, setAttr, getAttr, connectAttr,
// disconnectAttr, objExists, nodeType and ls.
#include <hostsim/Scene.h>
#include <hostsim/Text.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"

namespace hostsim {
namespace {

MStringArray objectsOf(const MArgDatabase& db) {
    MStringArray objs;
    db.getObjects(objs);
    return objs;
}

Value readValue(const std::string& text) {
    if (text == "true" || text == "on" || text == "yes")
        return Value::ofInt(1);
    if (text == "false" || text == "off" || text == "no")
        return Value::ofInt(0);
    return Value::ofString(text);
}

} // namespace

void registerSceneGraphCommands(Host& host) {
    Scene& scene = Scene::instance();
    host.addSceneParticipant(&scene);
    auto& c = host.commands();

    MSyntax create;
    create.addFlag("-n", "-name", MSyntax::kString);
    create.addFlag("-p", "-parent", MSyntax::kString);
    create.setObjectType(MSyntax::kStringObjects, 1, 1);
    addBuiltin(c, "createNode", create,
               [&host, &scene](const MArgDatabase& db, const MArgList&, Value& r) {
                   MString name, parentName;
                   db.getFlagArgument("-n", 0, name);
                   NodePtr parent;
                   if (db.isFlagSet("-p")) {
                       db.getFlagArgument("-p", 0, parentName);
                       parent = scene.find(parentName.asChar());
                       if (!parent)
                           return fail(host, scene.notFound(parentName.asChar()));
                   }
                   std::string error;
                   NodePtr node =
                       scene.createNode(objectsOf(db)[0].asChar(), name.asChar(), parent, &error);
                   if (!node)
                       return fail(host, error);
                   r = Value::ofString(scene.partialPathName(node));
                   return MStatus(MS::kSuccess);
               });

    addBuiltin(
        c, "rename",
        [] {
            MSyntax s;
            s.setObjectType(MSyntax::kStringObjects, 2, 2);
            return s;
        }(),
        [&host, &scene](const MArgDatabase& db, const MArgList&, Value& r) {
            MStringArray objs = objectsOf(db);
            NodePtr node = scene.find(objs[0].asChar());
            if (!node)
                return fail(host, scene.notFound(objs[0].asChar()));
            std::string error;
            if (!scene.rename(node, objs[1].asChar(), &error))
                return fail(host, error);
            r = Value::ofString(scene.partialPathName(node));
            return MStatus(MS::kSuccess);
        });

    addBuiltin(
        c, "delete",
        [] {
            MSyntax s;
            s.setObjectType(MSyntax::kStringObjects, 1);
            return s;
        }(),
        [&host, &scene](const MArgDatabase& db, const MArgList&, Value&) {
            for (const auto& name : hostsim::items(objectsOf(db))) {
                NodePtr node = scene.find(name.asChar());
                if (!node)
                    return fail(host, scene.notFound(name.asChar()));
                scene.remove(node);
            }
            return MStatus(MS::kSuccess);
        });

    MSyntax set;
    set.addFlag("-typ", "-type", MSyntax::kString);
    set.setObjectType(MSyntax::kStringObjects, 2);
    addBuiltin(c, "setAttr", set, [&host, &scene](const MArgDatabase& db, const MArgList&, Value&) {
        MStringArray objs = objectsOf(db);
        PlugRef plug;
        std::string error;
        if (!scene.resolvePlug(objs[0].asChar(), plug, &error))
            return fail(host, error);
        Value v;
        if (objs.length() == 2) {
            v = readValue(objs[1].asChar());
        } else {
            std::vector<double> values;
            for (unsigned i = 1; i < objs.length(); ++i)
                values.push_back(objs[i].asDouble());
            v = Value::ofFloatArray(values);
        }
        if (!scene.setValue(plug, v, &error))
            return fail(host, "setAttr: " + error);
        return MStatus(MS::kSuccess);
    });

    addBuiltin(
        c, "getAttr",
        [] {
            MSyntax s;
            s.setObjectType(MSyntax::kStringObjects, 1, 1);
            return s;
        }(),
        [&host, &scene](const MArgDatabase& db, const MArgList&, Value& r) {
            PlugRef plug;
            std::string error;
            if (!scene.resolvePlug(objectsOf(db)[0].asChar(), plug, &error))
                return fail(host, error);
            r = scene.getValue(plug);
            return MStatus(MS::kSuccess);
        });

    auto connection = [&host, &scene](bool connect) {
        return [&host, &scene, connect](const MArgDatabase& db, const MArgList&, Value&) {
            MStringArray objs = objectsOf(db);
            PlugRef src, dst;
            std::string error;
            if (!scene.resolvePlug(objs[0].asChar(), src, &error) ||
                !scene.resolvePlug(objs[1].asChar(), dst, &error))
                return fail(host, error);
            if (connect ? !scene.connect(src, dst, &error) : !scene.disconnect(src, dst))
                return fail(host, connect ? error
                                          : std::string("No connection from ") + objs[0].asChar() +
                                                " to " + objs[1].asChar() + ".");
            return MStatus(MS::kSuccess);
        };
    };
    MSyntax two;
    two.addFlag("-f", "-force");
    two.setObjectType(MSyntax::kStringObjects, 2, 2);
    addBuiltin(c, "connectAttr", two, connection(true));
    addBuiltin(c, "disconnectAttr", two, connection(false));

    MSyntax one;
    one.setObjectType(MSyntax::kStringObjects, 1, 1);
    addBuiltin(c, "objExists", one, [&scene](const MArgDatabase& db, const MArgList&, Value& r) {
        std::string name = objectsOf(db)[0].asChar();
        PlugRef plug;
        bool found = name.find('.') != std::string::npos ? scene.resolvePlug(name, plug, nullptr)
                                                         : !scene.matches(name).empty();
        r = Value::ofInt(found ? 1 : 0);
        return MStatus(MS::kSuccess);
    });
    addBuiltin(c, "nodeType", one,
               [&host, &scene](const MArgDatabase& db, const MArgList&, Value& r) {
                   NodePtr node = scene.find(objectsOf(db)[0].asChar());
                   if (!node)
                       return fail(host, scene.notFound(objectsOf(db)[0].asChar()));
                   r = Value::ofString(node->typeName());
                   return MStatus(MS::kSuccess);
               });

    MSyntax ls;
    ls.addFlag("-typ", "-type", MSyntax::kString);
    ls.addFlag("-l", "-long");
    addBuiltin(c, "ls", ls, [&scene](const MArgDatabase& db, const MArgList&, Value& r) {
        MString type;
        db.getFlagArgument("-typ", 0, type);
        std::vector<std::string> names;
        for (const auto& n : scene.nodes())
            if (type.length() == 0 || n->typeName() == type.asChar())
                names.push_back(db.isFlagSet("-l") ? n->fullPathName() : scene.partialPathName(n));
        r = Value::ofStringArray(names);
        return MStatus(MS::kSuccess);
    });
}

} // namespace hostsim
