// Constraint built-ins: the parent, point and orient constraint node types and the commands
// that build them with their connections. A constrained channel that is keyed already is blended
// with its curve through a pair blend, as the host does.
#include <hostsim/anim/AnimCurve.h>

#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"
#include "dg/AttributeBuilders.h"

namespace hostsim {

namespace {

// Selects which attribute layout a constraint node type gets and which offsets keep-offset sets.
enum class Kind { Parent, Point, Orient };

// One row of the kind table: the node type and command name, its type tag, and whether it drives
// the object's translate channels, its rotate channels, or both.
struct ConstraintKind {
    Kind kind;
    const char* typeName;
    MFn::Type type;
    bool translate, rotate;
};

// Parent drives translate and rotate, point only translate, orient only rotate; each row gives
// both a node type and a command of the same name.
const ConstraintKind kKinds[] = {
    {Kind::Parent, "parentConstraint", MFn::kParentConstraint, true, true},
    {Kind::Point, "pointConstraint", MFn::kPointConstraint, true, false},
    {Kind::Orient, "orientConstraint", MFn::kOrientConstraint, false, true},
};

void registerConstraintType(Scene& scene, const ConstraintKind& k) {
    NodeTypeSpec spec;
    spec.name = k.typeName;
    spec.type = k.type;
    spec.isA = {MFn::kConstraint};
    spec.inherits = "transform";
    // Each element of the target array holds one target's inputs; only the child list differs
    // between kinds.
    AttributeSpec target = simpleAttribute("target", "tg", AttrKind::Compound);
    target.array = true;
    // The first child is the one a target's own attribute feeds.
    if (k.kind == Kind::Parent)
        target.children = {simpleAttribute("targetParentMatrix", "tpm", AttrKind::Matrix),
                           numberAttribute("targetWeight", "tw", AttrKind::Double, 1),
                           compound3("targetTranslate", "tt", AttrKind::Distance),
                           compound3("targetRotate", "tr", AttrKind::Angle),
                           compound3("targetOffsetTranslate", "tot", AttrKind::Distance),
                           compound3("targetOffsetRotate", "tor", AttrKind::Angle)};
    else if (k.kind == Kind::Point)
        target.children = {compound3("targetTranslate", "tt", AttrKind::Distance),
                           simpleAttribute("targetParentMatrix", "tpm", AttrKind::Matrix),
                           numberAttribute("targetWeight", "tw", AttrKind::Double, 1)};
    else
        target.children = {compound3("targetRotate", "tr", AttrKind::Angle),
                           simpleAttribute("targetParentMatrix", "tpm", AttrKind::Matrix),
                           numberAttribute("targetWeight", "tw", AttrKind::Double, 1)};
    // Every kind gets the target array, the parent-inverse input and a node state; the rest
    // depends on the kind.
    spec.attributes = {target,
                       simpleAttribute("constraintParentInverseMatrix", "cpim", AttrKind::Matrix),
                       numberAttribute("nodeState", "nds", AttrKind::Enum)};
    if (k.translate)
        spec.attributes.push_back(compound3("constraintTranslate", "ct", AttrKind::Distance));
    if (k.rotate)
        spec.attributes.push_back(compound3("constraintRotate", "cr", AttrKind::Angle));
    // Parent and orient get an interpolation type that defaults to 1; point gets none.
    if (k.kind != Kind::Point)
        spec.attributes.push_back(numberAttribute("interpType", "int", AttrKind::Enum, 1));
    // Point and orient keep a single offset for all targets, a distance for point and an angle for
    // orient, where parent keeps one offset pair per target.
    if (k.kind != Kind::Parent)
        spec.attributes.push_back(compound3(
            "offset", "o", k.kind == Kind::Orient ? AttrKind::Angle : AttrKind::Distance));
    scene.registerType(spec);
}

// Reads a plug's current value as a float from the scene; used for translate and rotate
// components.
double valueOf(const NodePtr& node, const std::string& path) {
    return Scene::instance().getValue({node, path}).asFloat();
}

// The command's objects: the targets, then the object they constrain; each a transform.
MStatus readObjects(Host& host, const ConstraintKind& k, const MArgDatabase& db,
                    std::vector<NodePtr>& targets, NodePtr& object) {
    // The objects keep the order given, so the last one named is the constrained object:
    // "pointConstraint a b c" gives targets a and b and object c.
    MStringArray objs;
    db.getObjects(objs);
    if (objs.length() < 2)
        return fail(host, std::string(k.typeName) + ": give one or more targets and the object.");
    // Every object, the constrained one included, must name an existing transform; the first that
    // does not fails the whole command.
    for (unsigned i = 0; i < objs.length(); ++i) {
        NodePtr n = Scene::instance().find(objs[i].asChar());
        if (!n || !n->isA(MFn::kTransform))
            return fail(host, std::string(k.typeName) + ": no transform named " + objs[i].asChar());
        targets.push_back(n);
    }
    object = targets.back();
    targets.pop_back();
    return MS::kSuccess;
}

// A channel the constraint drives: its output and the object's attribute it feeds.
struct Channel {
    std::string output, input;
};

std::vector<Channel> channelsOf(const ConstraintKind& k) {
    std::vector<Channel> channels;
    // Translate channels come first, then rotate, each in X, Y, Z order: a parent constraint
    // drives six channels, point and orient three each.
    for (const char* axis : {"X", "Y", "Z"}) {
        if (k.translate)
            channels.push_back({std::string("constraintTranslate.constraintTranslate") + axis,
                                std::string("translate.translate") + axis});
    }
    for (const char* axis : {"X", "Y", "Z"}) {
        if (k.rotate)
            channels.push_back({std::string("constraintRotate.constraintRotate") + axis,
                                std::string("rotate.rotate") + axis});
    }
    return channels;
}

// Refuses a channel that another node than a curve drives; says whether one is keyed.
MStatus checkChannels(Host& host, const ConstraintKind& k, const NodePtr& object,
                      const std::vector<Channel>& channels, bool& keyed) {
    keyed = false;
    // A channel with any source that is not a curve is refused, so by the end any source found is
    // a curve and keyed means at least one channel has a curve.
    for (const auto& [out, in] : channels) {
        auto sources = Scene::instance().sourcesOf({object, in});
        if (!sources.empty() && !curveDriving({object, in}))
            return fail(host, std::string(k.typeName) + ": " + object->name() + "." + in +
                                  " is driven already.");
        keyed = keyed || !sources.empty();
    }
    return MS::kSuccess;
}

// A parent constraint's offsets of one target that keep the object where it is.
bool setParentOffsets(Scene& scene, const NodePtr& node, const std::string& element,
                      const NodePtr& object, const NodePtr& t, std::string& error) {
    bool ok = true;
    for (const char* axis : {"X", "Y", "Z"}) {
        std::string a(axis);
        // The && chain stops at the first failing set, leaving its message in error. Each offset
        // is object minus target: object translateX 5 and target translateX 2 give 3.
        ok = ok &&
             scene.setValue({node, element + ".targetOffsetTranslate.targetOffsetTranslate" + a},
                            Value::ofFloat(valueOf(object, "translate.translate" + a) -
                                           valueOf(t, "translate.translate" + a)),
                            &error) &&
             scene.setValue({node, element + ".targetOffsetRotate.targetOffsetRotate" + a},
                            Value::ofFloat(valueOf(object, "rotate.rotate" + a) -
                                           valueOf(t, "rotate.rotate" + a)),
                            &error);
    }
    return ok;
}

// Connects target i to its element of the constraint, with its weight (and offsets).
bool connectTarget(Scene& scene, const ConstraintKind& k, const NodePtr& node, std::size_t i,
                   const NodePtr& t, const NodePtr& object, double weight, bool keepOffset,
                   std::string& error) {
    auto connect = [&](const PlugRef& a, const PlugRef& b) { return scene.connect(a, b, &error); };
    // Target i becomes element "target[i]", e.g. "target[0]" for the first.
    std::string element = "target[" + std::to_string(i) + "]";
    // Every kind takes the target's parent matrix; translate and rotate follow only when the kind
    // drives them.
    bool ok = connect({t, "parentMatrix"}, {node, element + ".targetParentMatrix"});
    if (k.translate)
        ok = ok && connect({t, "translate"}, {node, element + ".targetTranslate"});
    if (k.rotate)
        ok = ok && connect({t, "rotate"}, {node, element + ".targetRotate"});
    ok = ok && scene.setValue({node, element + ".targetWeight"}, Value::ofFloat(weight), &error);
    // Only a parent constraint stores offsets per target; point and orient get one mean offset
    // after all targets are connected.
    if (ok && keepOffset && k.kind == Kind::Parent)
        ok = setParentOffsets(scene, node, element, object, t, error);
    return ok;
}

// A point or orient constraint's offset that keeps the object where it is: its channel less
// the targets' mean.
void setMeanOffset(Scene& scene, const ConstraintKind& k, const NodePtr& node,
                   const NodePtr& object, const std::vector<NodePtr>& targets) {
    // Reads translate for point and rotate for orient.
    const char* channel = k.kind == Kind::Point ? "translate.translate" : "rotate.rotate";
    for (const char* axis : {"X", "Y", "Z"}) {
        double sum = 0;
        for (const auto& t : targets)
            sum += valueOf(t, channel + std::string(axis));
        // targets is never empty here because readObjects needs a target before the object.
        // Targets at 2 and 4 with the object at 5 give 5 - 3 = 2. Errors of the set are not
        // reported.
        double offset = valueOf(object, channel + std::string(axis)) - sum / targets.size();
        scene.setValue({node, std::string("offset.offset") + axis}, Value::ofFloat(offset),
                       nullptr);
    }
}

// Connects the constraint's outputs to the object's channels. Keyed channels keep their
// curves: curve and constraint meet in a pair blend.
MStatus connectChannels(Host& host, const NodePtr& node, const NodePtr& object,
                        const std::vector<Channel>& channels, bool keyed) {
    Scene& scene = Scene::instance();
    std::string error;
    auto connect = [&](const PlugRef& a, const PlugRef& b) { return scene.connect(a, b, &error); };
    NodePtr blend;
    // One pair blend serves all channels of a keyed constraint.
    if (keyed) {
        blend = scene.createNode("pairBlend", "pairBlend1", nullptr, &error);
        if (!blend)
            return fail(host, error);
    }
    for (const auto& [out, in] : channels) {
        PlugRef destination{object, in};
        // With no keyed channel each output feeds the object's attribute directly.
        if (!blend) {
            if (!connect({node, out}, destination))
                return fail(host, error);
            continue;
        }
        // The attribute kind comes from the "rotate" prefix and the axis from the last letter:
        // "rotate.rotateX" uses inRotate and outRotate with axis "X".
        bool rotate = in.compare(0, 6, "rotate") == 0;
        std::string axis = in.substr(in.size() - 1);
        std::string input = rotate ? "inRotate" : "inTranslate";
        std::string output = rotate ? "outRotate" : "outTranslate";
        // The curve moves from the attribute to blend input 1; a channel without a curve leaves
        // input 1 empty and still passes through the blend.
        if (auto curve = curveDriving(destination)) {
            scene.disconnect({curve, "output"}, destination);
            connect({curve, "output"}, {blend, input + "1." + input + axis + "1"});
        }
        // The constraint feeds blend input 2, and the blend's output takes the curve's place on
        // the attribute.
        if (!connect({node, out}, {blend, input + "2." + input + axis + "2"}) ||
            !connect({blend, output + "." + output + axis}, destination))
            return fail(host, error);
    }
    return MS::kSuccess;
}

MStatus makeConstraint(Host& host, const ConstraintKind& k, const MArgDatabase& db, Value& r) {
    Scene& scene = Scene::instance();
    std::vector<NodePtr> targets;
    NodePtr object;
    if (MStatus s = readObjects(host, k, db, targets, object); !s)
        return s;
    // The weight starts at 1; a -w argument replaces it, and every target gets the same weight.
    double weight = 1;
    db.getFlagArgument("-w", 0, weight);
    bool keepOffset = db.isFlagSet("-mo");
    std::vector<Channel> channels = channelsOf(k);
    bool keyed = false;
    // Channels are checked before any node is created, so a channel driven by something other than
    // a curve leaves the scene unchanged.
    if (MStatus s = checkChannels(host, k, object, channels, keyed); !s)
        return s;

    std::string error;
    // The node is named after the object and the kind, e.g. "cube_pointConstraint1" for object
    // cube.
    NodePtr node =
        scene.createNode(k.typeName, object->name() + "_" + k.typeName + "1", object, &error);
    if (!node)
        return fail(host, error);
    // Target indices follow the order the targets were named.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!connectTarget(scene, k, node, i, targets[i], object, weight, keepOffset, error))
            return fail(host, error);
    }
    if (keepOffset && k.kind != Kind::Parent)
        setMeanOffset(scene, k, node, object, targets);
    // The object's parent inverse matrix feeds the constraint so that its outputs land in the
    // object's parent space.
    if (!scene.connect({object, "parentInverseMatrix"}, {node, "constraintParentInverseMatrix"},
                       &error))
        return fail(host, error);
    if (MStatus s = connectChannels(host, node, object, channels, keyed); !s)
        return s;
    // The command returns a one-element string array holding the new node's name.
    r = Value::ofStringArray({node->name()});
    return MS::kSuccess;
}

} // namespace

void registerConstraintCommands(Host& host) {
    Scene& scene = Scene::instance();
    // Each kind registers its node type and then a command of the same name with the same syntax.
    for (const auto& k : kKinds) {
        registerConstraintType(scene, k);
        MSyntax syntax;
        syntax.addFlag("-mo", "-maintainOffset");
        syntax.addFlag("-w", "-weight", MSyntax::kDouble);
        // At least two string objects are taken: one or more targets, then the object.
        syntax.setObjectType(MSyntax::kStringObjects, 2);
        // Points into the static table, so the address stays valid for as long as the command is
        // registered.
        const ConstraintKind* kind = &k;
        addBuiltin(host.commands(), k.typeName, syntax,
                   [&host, kind](const MArgDatabase& db, const MArgList&, Value& r) {
                       return makeConstraint(host, *kind, db, r);
                   });
    }
}

} // namespace hostsim
