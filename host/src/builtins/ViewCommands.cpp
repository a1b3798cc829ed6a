// Built-in commands of cameras, views and tools: camera, view, setToolTo, deleteUI, mouse and
// toolKey.
// Also registers the camera node type, and drops the contexts a plug-in made when it unloads.
#include <hostsim/api/Tools.h>
#include <hostsim/dg/Scene.h>
#include <hostsim/ui/Views.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"
#include "dg/AttributeBuilders.h"

#include <limits>

namespace hostsim {
namespace {

// filmRollValue is an Angle attribute, so holdsAngles makes getAttr and setAttr show and take it
// in the user's angle unit; postScale starts at 1.0. The type has to be registered before the
// camera command can create its shape.
void registerCameraType() {
    NodeTypeSpec camera;
    camera.name = "camera";
    camera.type = MFn::kCamera;
    camera.isA = {MFn::kShape, MFn::kDagNode};
    camera.dag = true;
    camera.attributes = {simpleAttribute("postScale", "ps", AttrKind::Double, Value::ofFloat(1.0)),
                         simpleAttribute("filmTranslateH", "fth", AttrKind::Double),
                         simpleAttribute("filmTranslateV", "ftv", AttrKind::Double),
                         simpleAttribute("filmRollValue", "frv", AttrKind::Angle),
                         simpleAttribute("horizontalRollPivot", "hrp", AttrKind::Double),
                         simpleAttribute("verticalRollPivot", "vrp", AttrKind::Double),
                         simpleAttribute("filmRollOrder", "fro", AttrKind::Enum)};
    Scene::instance().registerType(camera);
}

// The camera shape named, or the one camera shape under the transform named.
NodePtr cameraShape(const std::string& name) {
    // A node of camera type is returned itself. Otherwise the node must have exactly one camera
    // child: a transform with no camera shape, or with two, gives nullptr.
    NodePtr node = Scene::instance().find(name);
    if (!node)
        return nullptr;
    if (node->isA(MFn::kCamera))
        return node;
    NodePtr shape;
    for (const auto& c : node->children())
        if (c->isA(MFn::kCamera)) {
            if (shape)
                return nullptr;
            shape = c;
        }
    return shape;
}

// Views stay when a scene is replaced (their cameras go with it); a host reset drops them.
class ViewsParticipant : public SceneParticipant {
  public:
    // Replacing the scene leaves the views in place; only resetHost clears them.
    void clearScene() override {}
    void resetHost() override { Views::instance().clear(); }
    void writeScene(std::string&) const override {}
};

// Fails when either number is missing or lies outside the range of short, for example 40000; x and
// y are written only on success.
bool readCoordinates(const MArgDatabase& db, const char* flag, short& x, short& y) {
    int ix = 0, iy = 0;
    if (!db.getFlagArgument(flag, 0, ix) || !db.getFlagArgument(flag, 1, iy))
        return false;
    auto fits = [](int v) {
        return v >= std::numeric_limits<short>::min() && v <= std::numeric_limits<short>::max();
    };
    if (!fits(ix) || !fits(iy))
        return false;
    x = static_cast<short>(ix);
    y = static_cast<short>(iy);
    return true;
}

MSyntax cameraSyntax() {
    MSyntax s;
    s.addFlag("-n", "-name", MSyntax::kString);
    return s;
}

// With no -name the transform is requested as "camera1". The shape's name is built from the name
// the transform actually received, plus "Shape". If the shape cannot be created, the transform is
// removed again so no camera is left half made.
MStatus camera(Host& host, const MArgDatabase& db, Value& result) {
    Scene& scene = Scene::instance();
    MString name("camera1");
    if (db.isFlagSet("-n"))
        db.getFlagArgument("-n", 0, name);
    std::string error;
    NodePtr transform = scene.createNode("transform", name.asChar(), nullptr, &error);
    if (!transform)
        return fail(host, "camera: " + error);
    NodePtr shape = scene.createNode("camera", transform->name() + "Shape", transform, &error);
    if (!shape) {
        scene.remove(transform);
        return fail(host, "camera: " + error);
    }
    result = Value::ofStringArray({transform->name(), shape->name()});
    return MS::kSuccess;
}

MSyntax viewSyntax() {
    MSyntax s;
    s.enableQuery(true);
    s.addFlag("-cam", "-camera", MSyntax::kString);
    s.addFlag("-s", "-size", MSyntax::kLong, MSyntax::kLong);
    s.addFlag("-rc", "-refreshCount");
    return s;
}

// A query answers -camera first, then -size, then -refreshCount; the camera name is "" once the
// shape has expired or is no longer alive. An edit starts from the active view's camera, swaps it
// for -camera, and checks the size in full before views.show changes anything.
MStatus view(Host& host, const MArgDatabase& db, Value& result) {
    Views& views = Views::instance();
    if (db.isQuery()) {
        auto active = views.active();
        NodePtr shape = active->camera.lock();
        if (db.isFlagSet("-cam"))
            result = Value::ofString(shape && shape->alive() ? shape->name() : "");
        else if (db.isFlagSet("-s"))
            result = Value::ofIntArray({active->width, active->height});
        else if (db.isFlagSet("-rc"))
            result = Value::ofInt(active->refreshCount);
        return MS::kSuccess;
    }
    auto active = views.active();
    NodePtr shape = active->camera.lock();
    if (db.isFlagSet("-cam")) {
        MString name;
        db.getFlagArgument("-cam", 0, name);
        shape = cameraShape(name.asChar());
        if (!shape)
            return fail(host, std::string("view: no camera matches name: ") + name.asChar());
    }
    int width = 0, height = 0;
    if (db.isFlagSet("-s")) {
        bool read = db.getFlagArgument("-s", 0, width) && db.getFlagArgument("-s", 1, height);
        // Sizes are held between 1 and 32767, so "-size 0 100" or "-size 40000 10" fails before
        // the view changes.
        if (!read || width <= 0 || height <= 0 || width > 32767 || height > 32767)
            return fail(host, "view: the size must be two whole numbers from 1 to 32767.");
    }
    if (!shape)
        return fail(host, "view: the view needs a camera (-camera).");
    // Each view keeps its own port size unless one is given.
    auto shown = views.show(shape);
    if (db.isFlagSet("-s")) {
        shown->width = width;
        shown->height = height;
    }
    return MS::kSuccess;
}

MSyntax setToolToSyntax() {
    MSyntax s;
    s.setObjectType(MSyntax::kStringObjects, 1, 1);
    return s;
}

// The one object, which the syntax requires, is the tool name passed to setTool; its status is
// returned as it stands.
MStatus setToolTo(Host&, const MArgDatabase& db, Value&) {
    MStringArray objs;
    db.getObjects(objs);
    return Tools::instance().setTool(objs[0].asChar());
}

MSyntax mouseSyntax() {
    MSyntax s;
    s.addFlag("-p", "-press", MSyntax::kLong, MSyntax::kLong);
    s.addFlag("-d", "-drag", MSyntax::kLong, MSyntax::kLong);
    s.addFlag("-r", "-release", MSyntax::kLong, MSyntax::kLong);
    s.addFlag("-b", "-button", MSyntax::kString);
    s.addFlag("-sh", "-shift");
    s.addFlag("-ct", "-ctrl");
    return s;
}

// Exactly one of -press, -drag and -release is required, so "-p 1 2 -r 3 4" fails. The button
// defaults to left, and -shift and -ctrl are combined as MEvent key bits into one mask.
MStatus mouse(Host& host, const MArgDatabase& db, Value&) {
    int actions = db.isFlagSet("-p") + db.isFlagSet("-d") + db.isFlagSet("-r");
    if (actions != 1)
        return fail(host, "mouse: give exactly one of -press, -drag and -release.");
    const char* flag = db.isFlagSet("-p") ? "-p" : db.isFlagSet("-d") ? "-d" : "-r";
    auto action = db.isFlagSet("-p")   ? Tools::MouseAction::Press
                  : db.isFlagSet("-d") ? Tools::MouseAction::Drag
                                       : Tools::MouseAction::Release;
    short x = 0, y = 0;
    if (!readCoordinates(db, flag, x, y))
        return fail(host, "mouse: the position must be two whole numbers from -32768 to 32767.");
    auto button = Tools::MouseButton::Left;
    if (db.isFlagSet("-b")) {
        MString name;
        db.getFlagArgument("-b", 0, name);
        if (name == "left")
            button = Tools::MouseButton::Left;
        else if (name == "middle")
            button = Tools::MouseButton::Middle;
        else if (name == "right")
            button = Tools::MouseButton::Right;
        else
            return fail(host, std::string("mouse: unknown button \"") + name.asChar() +
                                  "\" (left, middle or right).");
    }
    unsigned int modifiers =
        (db.isFlagSet("-sh") ? static_cast<unsigned int>(MEvent::shiftKey) : 0u) |
        (db.isFlagSet("-ct") ? static_cast<unsigned int>(MEvent::controlKey) : 0u);
    return Tools::instance().mouse(action, x, y, button, modifiers);
}

MSyntax deleteUISyntax() {
    MSyntax s;
    s.addFlag("-tc", "-toolContext");
    s.setObjectType(MSyntax::kStringObjects, 1, 1);
    return s;
}

// Only -toolContext deletions are handled; the object names the context to delete.
MStatus deleteUI(Host& host, const MArgDatabase& db, Value&) {
    if (!db.isFlagSet("-tc"))
        return fail(host, "deleteUI: only tool contexts (-toolContext) can be deleted.");
    MStringArray objs;
    db.getObjects(objs);
    return Tools::instance().deleteContext(objs[0].asChar());
}

MSyntax toolKeySyntax() {
    MSyntax s;
    s.addFlag("-en", "-enter");
    s.addFlag("-ab", "-abort");
    return s;
}

MStatus toolKey(Host& host, const MArgDatabase& db, Value&) {
    // Giving both flags or neither compares equal, so both cases fail.
    if (db.isFlagSet("-en") == db.isFlagSet("-ab"))
        return fail(host, "toolKey: give one of -enter and -abort.");
    if (db.isFlagSet("-en"))
        return Tools::instance().completeAction();
        // The Escape key reaches the tool's abortAction from host 2015 on; before, it does not.
#if MAYA_API_VERSION >= 201500
    return Tools::instance().abortAction();
#else
    return MS::kSuccess;
#endif
}

// Each command name is paired with its syntax builder and its handler.
const BuiltinCommand kViewCommands[] = {
    {"camera", cameraSyntax, camera},          {"view", viewSyntax, view},
    {"setToolTo", setToolToSyntax, setToolTo}, {"mouse", mouseSyntax, mouse},
    {"deleteUI", deleteUISyntax, deleteUI},    {"toolKey", toolKeySyntax, toolKey},
};

} // namespace

void registerViewCommands(Host& host) {
    // The camera type is registered before the commands that create camera nodes. The unload hook
    // deletes every tool context made by the plug-in being unloaded, identified by its name.
    registerCameraType();
    static ViewsParticipant views;
    host.addSceneParticipant(&views);
    host.addUnloadHook(
        [](const std::string& plugin) { Tools::instance().deleteContextsOf(plugin); });
    addBuiltins(host, kViewCommands);
}

} // namespace hostsim
