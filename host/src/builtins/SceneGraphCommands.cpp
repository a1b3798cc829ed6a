// Built-in scene graph commands: createNode, rename, delete, setAttr, getAttr, connectAttr,
// disconnectAttr, objExists, nodeType and ls.
#include <MAngle.h>
#include <hostsim/api/Text.h>
#include <hostsim/dg/Scene.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"

#include <algorithm>

namespace hostsim {
namespace {

MStringArray objectsOf(const MArgDatabase& db) {
    MStringArray objs;
    db.getObjects(objs);
    return objs;
}

// Maps the words true, on and yes to 1 and false, off and no to 0, compared exactly and
// case-sensitively; any other text, numbers included, is passed on as a string value.
Value readValue(const std::string& text) {
    if (text == "true" || text == "on" || text == "yes")
        return Value::ofInt(1);
    if (text == "false" || text == "off" || text == "no")
        return Value::ofInt(0);
    return Value::ofString(text);
}

// Angle attributes (a rotation, its channels, a film roll) hold radians; the commands show and
// take them in the user's angle unit, as the host's commands do.
bool holdsAngles(const PlugRef& plug) {
    // An unknown attribute path counts as not angular. A compound counts only when it has children
    // and every child is an Angle, so an empty compound or one that mixes an Angle child with a
    // Double child keeps its raw values.
    const AttributeSpec* a = plug.node->attribute(plug.path);
    if (!a)
        return false;
    if (a->kind == AttrKind::Compound)
        return !a->children.empty() &&
               std::all_of(a->children.begin(), a->children.end(),
                           [](const AttributeSpec& c) { return c.kind == AttrKind::Angle; });
    return a->kind == AttrKind::Angle;
}

double shownAngle(double radians) {
    // Radians to the user's angle unit: with degrees as the unit, 1.5708 shows as about 90.
    return MAngle(radians, MAngle::kRadians).as(MAngle::uiUnit());
}

double storedAngle(double shown) {
    // The user's angle unit to radians: with degrees as the unit, 90 is stored as about 1.5708.
    return MAngle(shown, MAngle::uiUnit()).asRadians();
}

// A value read from the scene as the user sees it.
Value shownValue(const PlugRef& plug, Value v) {
    // Plugs that do not hold angles pass through unchanged. A single number becomes a float in the
    // user's unit, and an array has each element converted in v, which is a by-value parameter, so
    // the caller's value is not touched.
    if (!holdsAngles(plug))
        return v;
    if (v.isNumber())
        return Value::ofFloat(shownAngle(v.asFloat()));
    for (double& d : v.floats())
        d = shownAngle(d);
    return v;
}

MSyntax stringObjects(unsigned min, unsigned max) {
    MSyntax s;
    s.setObjectType(MSyntax::kStringObjects, min, max);
    return s;
}

MSyntax oneObject() {
    return stringObjects(1, 1);
}

MSyntax createNodeSyntax() {
    MSyntax s;
    s.addFlag("-n", "-name", MSyntax::kString);
    s.addFlag("-p", "-parent", MSyntax::kString);
    s.setObjectType(MSyntax::kStringObjects, 1, 1);
    return s;
}

// Without -name the name stays empty and is passed on as it is. A -parent that names no node fails
// before anything is created. The result is the new node's partial path name.
MStatus createNode(Host& host, const MArgDatabase& db, Value& result) {
    Scene& scene = Scene::instance();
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
    NodePtr node = scene.createNode(objectsOf(db)[0].asChar(), name.asChar(), parent, &error);
    if (!node)
        return fail(host, error);
    result = Value::ofString(scene.partialPathName(node));
    return MS::kSuccess;
}

MSyntax renameSyntax() {
    return stringObjects(2, 2);
}

// The first object is the node and the second its new name; the result is the node's partial path
// name after the rename.
MStatus renameNode(Host& host, const MArgDatabase& db, Value& result) {
    Scene& scene = Scene::instance();
    MStringArray objs = objectsOf(db);
    NodePtr node = scene.find(objs[0].asChar());
    if (!node)
        return fail(host, scene.notFound(objs[0].asChar()));
    std::string error;
    if (!scene.rename(node, objs[1].asChar(), &error))
        return fail(host, error);
    result = Value::ofString(scene.partialPathName(node));
    return MS::kSuccess;
}

MSyntax deleteSyntax() {
    MSyntax s;
    // At least one object and no upper bound.
    s.setObjectType(MSyntax::kStringObjects, 1);
    return s;
}

// Nodes are removed in the order given, and the loop stops at the first name that matches no node,
// so "delete a missing b" removes a and then fails.
MStatus deleteNodes(Host& host, const MArgDatabase& db, Value&) {
    Scene& scene = Scene::instance();
    for (const auto& name : hostsim::items(objectsOf(db))) {
        NodePtr node = scene.find(name.asChar());
        if (!node)
            return fail(host, scene.notFound(name.asChar()));
        scene.remove(node);
    }
    return MS::kSuccess;
}

MSyntax setAttrSyntax() {
    MSyntax s;
    s.addFlag("-typ", "-type", MSyntax::kString);
    s.setObjectType(MSyntax::kStringObjects, 2);
    return s;
}

// Two objects set one value: on an angle plug a number is converted from the user's unit to
// radians, and anything else goes through readValue. Three or more objects read every value as a
// double into a float array, converting each one on an angle plug: with degrees as the unit,
// "setAttr n.r 90 0 0" stores {1.5708, 0, 0}.
MStatus setAttr(Host& host, const MArgDatabase& db, Value&) {
    Scene& scene = Scene::instance();
    MStringArray objs = objectsOf(db);
    PlugRef plug;
    std::string error;
    if (!scene.resolvePlug(objs[0].asChar(), plug, &error))
        return fail(host, error);
    Value v;
    bool angles = holdsAngles(plug);
    if (objs.length() == 2) {
        v = angles && objs[1].isDouble() ? Value::ofFloat(storedAngle(objs[1].asDouble()))
                                         : readValue(objs[1].asChar());
    } else {
        std::vector<double> values;
        for (unsigned i = 1; i < objs.length(); ++i)
            values.push_back(angles ? storedAngle(objs[i].asDouble()) : objs[i].asDouble());
        v = Value::ofFloatArray(values);
    }
    if (!scene.setValue(plug, v, &error))
        return fail(host, "setAttr: " + error);
    return MS::kSuccess;
}

MStatus getAttr(Host& host, const MArgDatabase& db, Value& result) {
    Scene& scene = Scene::instance();
    PlugRef plug;
    std::string error;
    // Resolving fills plug or leaves the reason in error, which is then shown.
    if (!scene.resolvePlug(objectsOf(db)[0].asChar(), plug, &error))
        return fail(host, error);
    result = shownValue(plug, scene.getValue(plug));
    return MS::kSuccess;
}

// connectAttr and disconnectAttr: a source and a destination plug.
MSyntax connectionSyntax() {
    MSyntax s;
    s.addFlag("-f", "-force");
    s.setObjectType(MSyntax::kStringObjects, 2, 2);
    return s;
}

// The destination is resolved only once the source has resolved, so the error shown is the first
// plug's. A failed connect shows the scene's own message; disconnect gives no text, so the message
// is built from the two names.
MStatus changeConnection(Host& host, const MArgDatabase& db, bool connect) {
    Scene& scene = Scene::instance();
    MStringArray objs = objectsOf(db);
    PlugRef src, dst;
    std::string error;
    if (!scene.resolvePlug(objs[0].asChar(), src, &error) ||
        !scene.resolvePlug(objs[1].asChar(), dst, &error))
        return fail(host, error);
    if (connect ? !scene.connect(src, dst, &error) : !scene.disconnect(src, dst))
        return fail(host, connect ? error
                                  : std::string("No connection from ") + objs[0].asChar() + " to " +
                                        objs[1].asChar() + ".");
    return MS::kSuccess;
}

MStatus connectAttr(Host& host, const MArgDatabase& db, Value&) {
    return changeConnection(host, db, true);
}

MStatus disconnectAttr(Host& host, const MArgDatabase& db, Value&) {
    return changeConnection(host, db, false);
}

// A name containing a dot is taken as a plug and must resolve (no error text is asked for); any
// other name counts as found when it matches at least one node.
MStatus objExists(Host&, const MArgDatabase& db, Value& result) {
    Scene& scene = Scene::instance();
    std::string name = objectsOf(db)[0].asChar();
    PlugRef plug;
    bool found = name.find('.') != std::string::npos ? scene.resolvePlug(name, plug, nullptr)
                                                     : !scene.matches(name).empty();
    result = Value::ofInt(found ? 1 : 0);
    return MS::kSuccess;
}

MStatus nodeType(Host& host, const MArgDatabase& db, Value& result) {
    Scene& scene = Scene::instance();
    // The result is the type name of the node found by name.
    NodePtr node = scene.find(objectsOf(db)[0].asChar());
    if (!node)
        return fail(host, scene.notFound(objectsOf(db)[0].asChar()));
    result = Value::ofString(node->typeName());
    return MS::kSuccess;
}

MSyntax lsSyntax() {
    MSyntax s;
    s.addFlag("-typ", "-type", MSyntax::kString);
    s.addFlag("-l", "-long");
    return s;
}

// Without -type every node is listed; with it only nodes whose type name equals it exactly. -long
// gives full path names and otherwise partial ones, in the order scene.nodes() returns them.
MStatus ls(Host&, const MArgDatabase& db, Value& result) {
    Scene& scene = Scene::instance();
    MString type;
    db.getFlagArgument("-typ", 0, type);
    std::vector<std::string> names;
    for (const auto& n : scene.nodes())
        if (type.length() == 0 || n->typeName() == type.asChar())
            names.push_back(db.isFlagSet("-l") ? n->fullPathName() : scene.partialPathName(n));
    result = Value::ofStringArray(names);
    return MS::kSuccess;
}

// Each entry pairs a command name with its syntax builder and its handler; addBuiltins registers
// them all.
const BuiltinCommand kSceneGraphCommands[] = {
    {"createNode", createNodeSyntax, createNode},
    {"rename", renameSyntax, renameNode},
    {"delete", deleteSyntax, deleteNodes},
    {"setAttr", setAttrSyntax, setAttr},
    {"getAttr", oneObject, getAttr},
    {"connectAttr", connectionSyntax, connectAttr},
    {"disconnectAttr", connectionSyntax, disconnectAttr},
    {"objExists", oneObject, objExists},
    {"nodeType", oneObject, nodeType},
    {"ls", lsSyntax, ls},
};

} // namespace

void registerSceneGraphCommands(Host& host) {
    // The scene singleton joins the host's scene participants before its commands are added.
    host.addSceneParticipant(&Scene::instance());
    addBuiltins(host, kSceneGraphCommands);
}

} // namespace hostsim
