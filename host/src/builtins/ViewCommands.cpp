// Built-in commands of cameras, views and tools: camera, view, setToolTo, deleteUI, mouse and
// toolKey.
// Also registers the camera node type, and drops the contexts a plug-in made when it unloads.
#include <hostsim/Scene.h>
#include <hostsim/Tools.h>
#include <hostsim/Views.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"
#include "dg/AttributeBuilders.h"

#include <limits>

namespace hostsim {
namespace {

void registerCameraType() {
    NodeTypeSpec camera;
    camera.name = "camera";
    camera.type = MFn::kCamera;
    camera.isA = {MFn::kShape, MFn::kDagNode};
    camera.dag = true;
    camera.attributes = {simpleAttribute("postScale", "ps", AttrKind::Double, Value::ofFloat(1.0)),
                         simpleAttribute("filmTranslateH", "fth", AttrKind::Double),
                         simpleAttribute("filmTranslateV", "ftv", AttrKind::Double),
                         simpleAttribute("filmRollValue", "frv", AttrKind::Double),
                         simpleAttribute("horizontalRollPivot", "hrp", AttrKind::Double),
                         simpleAttribute("verticalRollPivot", "vrp", AttrKind::Double),
                         simpleAttribute("filmRollOrder", "fro", AttrKind::Enum)};
    Scene::instance().registerType(camera);
}

// The camera shape named, or the one camera shape under the transform named.
NodePtr cameraShape(const std::string& name) {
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
    void clearScene() override {}
    void resetHost() override { Views::instance().clear(); }
    void writeScene(std::string&) const override {}
};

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

} // namespace

void registerViewCommands(Host& host) {
    registerCameraType();
    static ViewsParticipant views;
    host.addSceneParticipant(&views);
    host.addUnloadHook(
        [](const std::string& plugin) { Tools::instance().deleteContextsOf(plugin); });
    auto& c = host.commands();
    Scene& scene = Scene::instance();

    MSyntax camera;
    camera.addFlag("-n", "-name", MSyntax::kString);
    addBuiltin(
        c, "camera", camera, [&host, &scene](const MArgDatabase& db, const MArgList&, Value& r) {
            MString name("camera1");
            if (db.isFlagSet("-n"))
                db.getFlagArgument("-n", 0, name);
            std::string error;
            NodePtr transform = scene.createNode("transform", name.asChar(), nullptr, &error);
            if (!transform)
                return fail(host, "camera: " + error);
            NodePtr shape =
                scene.createNode("camera", transform->name() + "Shape", transform, &error);
            if (!shape) {
                scene.remove(transform);
                return fail(host, "camera: " + error);
            }
            r = Value::ofStringArray({transform->name(), shape->name()});
            return MStatus(MS::kSuccess);
        });

    MSyntax view;
    view.enableQuery(true);
    view.addFlag("-cam", "-camera", MSyntax::kString);
    view.addFlag("-s", "-size", MSyntax::kLong, MSyntax::kLong);
    view.addFlag("-rc", "-refreshCount");
    addBuiltin(c, "view", view, [&host](const MArgDatabase& db, const MArgList&, Value& r) {
        Views& views = Views::instance();
        if (db.isQuery()) {
            auto active = views.active();
            NodePtr shape = active->camera.lock();
            if (db.isFlagSet("-cam"))
                r = Value::ofString(shape && shape->alive() ? shape->name() : "");
            else if (db.isFlagSet("-s"))
                r = Value::ofIntArray({active->width, active->height});
            else if (db.isFlagSet("-rc"))
                r = Value::ofInt(active->refreshCount);
            return MStatus(MS::kSuccess);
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
        return MStatus(MS::kSuccess);
    });

    MSyntax tool;
    tool.setObjectType(MSyntax::kStringObjects, 1, 1);
    addBuiltin(c, "setToolTo", tool, [](const MArgDatabase& db, const MArgList&, Value&) {
        MStringArray objs;
        db.getObjects(objs);
        return Tools::instance().setTool(objs[0].asChar());
    });

    MSyntax mouse;
    mouse.addFlag("-p", "-press", MSyntax::kLong, MSyntax::kLong);
    mouse.addFlag("-d", "-drag", MSyntax::kLong, MSyntax::kLong);
    mouse.addFlag("-r", "-release", MSyntax::kLong, MSyntax::kLong);
    mouse.addFlag("-b", "-button", MSyntax::kString);
    mouse.addFlag("-sh", "-shift");
    mouse.addFlag("-ct", "-ctrl");
    addBuiltin(c, "mouse", mouse, [&host](const MArgDatabase& db, const MArgList&, Value&) {
        int actions = db.isFlagSet("-p") + db.isFlagSet("-d") + db.isFlagSet("-r");
        if (actions != 1)
            return fail(host, "mouse: give exactly one of -press, -drag and -release.");
        const char* flag = db.isFlagSet("-p") ? "-p" : db.isFlagSet("-d") ? "-d" : "-r";
        auto action = db.isFlagSet("-p")   ? Tools::MouseAction::Press
                      : db.isFlagSet("-d") ? Tools::MouseAction::Drag
                                           : Tools::MouseAction::Release;
        short x = 0, y = 0;
        if (!readCoordinates(db, flag, x, y))
            return fail(host,
                        "mouse: the position must be two whole numbers from -32768 to 32767.");
        MEvent::MouseButtonType button = MEvent::kLeftMouse;
        if (db.isFlagSet("-b")) {
            MString name;
            db.getFlagArgument("-b", 0, name);
            if (name == "left")
                button = MEvent::kLeftMouse;
            else if (name == "middle")
                button = MEvent::kMiddleMouse;
            else if (name == "right")
                button = MEvent::kRightMouse;
            else
                return fail(host, std::string("mouse: unknown button \"") + name.asChar() +
                                      "\" (left, middle or right).");
        }
        unsigned int modifiers =
            (db.isFlagSet("-sh") ? static_cast<unsigned int>(MEvent::shiftKey) : 0u) |
            (db.isFlagSet("-ct") ? static_cast<unsigned int>(MEvent::controlKey) : 0u);
        return Tools::instance().mouse(action, x, y, button, modifiers);
    });

    MSyntax deleteUI;
    deleteUI.addFlag("-tc", "-toolContext");
    deleteUI.setObjectType(MSyntax::kStringObjects, 1, 1);
    addBuiltin(c, "deleteUI", deleteUI, [&host](const MArgDatabase& db, const MArgList&, Value&) {
        if (!db.isFlagSet("-tc"))
            return fail(host, "deleteUI: only tool contexts (-toolContext) can be deleted.");
        MStringArray objs;
        db.getObjects(objs);
        return Tools::instance().deleteContext(objs[0].asChar());
    });

    MSyntax key;
    key.addFlag("-en", "-enter");
    key.addFlag("-ab", "-abort");
    addBuiltin(c, "toolKey", key, [&host](const MArgDatabase& db, const MArgList&, Value&) {
        if (db.isFlagSet("-en") == db.isFlagSet("-ab"))
            return fail(host, "toolKey: give one of -enter and -abort.");
        return db.isFlagSet("-en") ? Tools::instance().completeAction()
                                   : Tools::instance().abortAction();
    });
}

} // namespace hostsim
