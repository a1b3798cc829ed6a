// Animation built-ins: the curve and pair-blend node types, setKeyframe, keyTangent, keyframe,
// setInfinity, and animCurveData, with which saved scenes rebuild their curves; the unit and
// constraint commands with them.
#include <MAngle.h>
#include <MDistance.h>
#include <hostsim/anim/AnimCurve.h>
#include <hostsim/api/Text.h>
#include <hostsim/api/Units.h>

#include "api/NodeMessages.h"
#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"
#include "dg/AttributeBuilders.h"

#include <cmath>

namespace hostsim {

namespace {

void registerNodeTypes(Scene& scene) {
    const std::pair<MFn::Type, AttrKind> curves[] = {
        {MFn::kAnimCurveTimeToAngular, AttrKind::Angle},
        {MFn::kAnimCurveTimeToDistance, AttrKind::Distance},
        {MFn::kAnimCurveTimeToTime, AttrKind::Double},
        {MFn::kAnimCurveTimeToUnitless, AttrKind::Double},
        {MFn::kAnimCurveUnitlessToAngular, AttrKind::Angle},
        {MFn::kAnimCurveUnitlessToDistance, AttrKind::Distance},
        {MFn::kAnimCurveUnitlessToTime, AttrKind::Double},
        {MFn::kAnimCurveUnitlessToUnitless, AttrKind::Double}};
    for (int i = 0; i < 8; ++i) {
        NodeTypeSpec spec;
        spec.name = animCurveTypeName(static_cast<MFnAnimCurve::AnimCurveType>(i));
        spec.type = curves[i].first;
        spec.isA = {MFn::kAnimCurve};
        spec.attributes = {numberAttribute("input", "i", AttrKind::Double),
                           numberAttribute("output", "o", curves[i].second)};
        spec.make = [] { return std::make_shared<AnimCurveNode>(); };
        scene.registerType(spec);
    }

    NodeTypeSpec blend;
    blend.name = "pairBlend";
    blend.type = MFn::kPairBlend;
    blend.attributes = {compound3("inTranslate", "it", AttrKind::Distance, 0, "1"),
                        compound3("inRotate", "ir", AttrKind::Angle, 0, "1"),
                        compound3("inTranslate", "it", AttrKind::Distance, 0, "2"),
                        compound3("inRotate", "ir", AttrKind::Angle, 0, "2"),
                        compound3("outTranslate", "ot", AttrKind::Distance),
                        compound3("outRotate", "or", AttrKind::Angle),
                        numberAttribute("weight", "w", AttrKind::Double, 1),
                        numberAttribute("rotInterpolation", "ri", AttrKind::Enum),
                        numberAttribute("currentDriver", "cd", AttrKind::Enum)};
    scene.registerType(blend);
}

bool tangentType(const std::string& name, int& type) {
    static const std::pair<const char*, int> names[] = {
        {"global", MFnAnimCurve::kTangentGlobal},     {"fixed", MFnAnimCurve::kTangentFixed},
        {"linear", MFnAnimCurve::kTangentLinear},     {"flat", MFnAnimCurve::kTangentFlat},
        {"spline", MFnAnimCurve::kTangentSmooth},     {"step", MFnAnimCurve::kTangentStep},
        {"slow", MFnAnimCurve::kTangentSlow},         {"fast", MFnAnimCurve::kTangentFast},
        {"clamped", MFnAnimCurve::kTangentClamped},   {"plateau", MFnAnimCurve::kTangentPlateau},
        {"stepnext", MFnAnimCurve::kTangentStepNext}, {"auto", MFnAnimCurve::kTangentAuto}};
    for (const auto& [n, t] : names)
        if (name == n) {
            type = t;
            return true;
        }
    return false;
}

bool infinityType(const std::string& name, int& type) {
    static const std::pair<const char*, int> names[] = {
        {"constant", MFnAnimCurve::kConstant},
        {"linear", MFnAnimCurve::kLinear},
        {"cycle", MFnAnimCurve::kCycle},
        {"cycleRelative", MFnAnimCurve::kCycleRelative},
        {"oscillate", MFnAnimCurve::kOscillate}};
    for (const auto& [n, t] : names)
        if (name == n) {
            type = t;
            return true;
        }
    return false;
}

// The text of the time flag in the user's time unit as ticks.
double ticksOf(double frames) {
    return frames * hostsim::ticksPerUnit(MTime::uiUnit());
}

// The pair-blend input that stands for a plug driven by a pair blend's output.
bool pairBlendInput(const PlugRef& plug, PlugRef& input) {
    for (const auto& src : Scene::instance().sourcesOf(plug)) {
        if (!src.node->isA(MFn::kPairBlend))
            continue;
        for (const char* out : {"outTranslate", "outRotate"}) {
            std::string prefix = std::string(out) + ".";
            if (src.path.compare(0, prefix.size(), prefix) != 0)
                continue;
            std::string axis = src.path.substr(src.path.size() - 1);
            std::string in = out == std::string("outTranslate") ? "inTranslate" : "inRotate";
            input = {src.node, in + "1." + in + axis + "1"};
            return true;
        }
    }
    return false;
}

// Keying a channel that a constraint drives puts a pair blend between them: the constraint
// feeds the blend's second input, and the key goes to its first.
bool blendConstrainedChannel(const PlugRef& plug, PlugRef& input) {
    Scene& scene = Scene::instance();
    auto sources = scene.sourcesOf(plug);
    if (sources.empty() || !sources[0].node->isA(MFn::kConstraint))
        return false;
    std::string in, out;
    if (plug.path.compare(0, 10, "translate.") == 0) {
        in = "inTranslate";
        out = "outTranslate";
    } else if (plug.path.compare(0, 7, "rotate.") == 0) {
        in = "inRotate";
        out = "outRotate";
    } else {
        return false;
    }
    std::string axis = plug.path.substr(plug.path.size() - 1);
    NodePtr blend = scene.createNode("pairBlend", "pairBlend1", nullptr, nullptr);
    if (!blend)
        return false;
    scene.disconnect(sources[0], plug);
    scene.connect(sources[0], {blend, in + "2." + in + axis + "2"}, nullptr);
    scene.connect({blend, out + "." + out + axis}, plug, nullptr);
    input = {blend, in + "1." + in + axis + "1"};
    return true;
}

// The curve named by an object text: a curve node, or the curve that drives a plug.
std::shared_ptr<AnimCurveNode> curveNamed(const std::string& text) {
    Scene& scene = Scene::instance();
    if (auto c = std::dynamic_pointer_cast<AnimCurveNode>(scene.find(text)))
        return c;
    PlugRef plug;
    if (!scene.resolvePlug(text, plug, nullptr))
        return nullptr;
    PlugRef input;
    if (pairBlendInput(plug, input))
        plug = input;
    return curveDriving(plug);
}

std::string curveNameFor(const PlugRef& plug) {
    std::string last =
        plug.path.substr(plug.path.rfind('.') == std::string::npos ? 0 : plug.path.rfind('.') + 1);
    std::string name = plug.node->name() + "_" + last;
    for (char& c : name)
        if (c == '[' || c == ']')
            c = '_';
    return name;
}

// Internal value (radians, centimetres) of a value given in the user's unit.
double internalValue(const AttributeSpec* a, double v) {
    if (a && a->kind == AttrKind::Angle)
        return MAngle(v, MAngle::uiUnit()).asRadians();
    if (a && a->kind == AttrKind::Distance)
        return MDistance(v, MDistance::uiUnit()).asCentimeters();
    return v;
}

// Runs edit on the curve of each object, then reports the curve edits; stops at the first object
// without a curve or the first edit that fails.
template <typename Edit> MStatus editCurves(Host& host, const MArgDatabase& db, Edit edit) {
    MStringArray objs;
    db.getObjects(objs);
    for (const auto& obj : hostsim::items(objs)) {
        auto curve = curveNamed(obj.asChar());
        if (!curve)
            return fail(host, std::string("No animation curve for ") + obj.asChar());
        MStatus status = edit(curve);
        if (!status)
            return status;
    }
    deliverCurveEdits();
    return MS::kSuccess;
}

// The in and out sides of a key's tangents, with the keyTangent flags that set them.
struct TangentSide {
    const char *typeFlag, *angleFlag, *weightFlag;
    int AnimKey::*type;
    double AnimKey::*angle;
    double AnimKey::*weight;
};
const TangentSide kTangentSides[] = {
    {"-itt", "-ia", "-iw", &AnimKey::inType, &AnimKey::inAngle, &AnimKey::inWeight},
    {"-ott", "-oa", "-ow", &AnimKey::outType, &AnimKey::outAngle, &AnimKey::outWeight}};

// The keys a time or index flag picks, all keys without either.
std::vector<unsigned> pickedKeys(const MArgDatabase& db, const AnimCurveNode& curve) {
    std::vector<unsigned> picked;
    double t = 0;
    unsigned index = 0;
    if (flagValue(db, "-t", t)) {
        for (unsigned i = 0; i < curve.keys.size(); ++i)
            if (curve.keys[i].ticks == ticksOf(t))
                picked.push_back(i);
    } else if (flagValue(db, "-in", index)) {
        if (index < curve.keys.size())
            picked.push_back(index);
    } else {
        for (unsigned i = 0; i < curve.keys.size(); ++i)
            picked.push_back(i);
    }
    return picked;
}

MSyntax setKeyframeSyntax() {
    MSyntax s;
    s.addFlag("-t", "-time", MSyntax::kDouble);
    s.addFlag("-v", "-value", MSyntax::kDouble);
    s.addFlag("-itt", "-inTangentType", MSyntax::kString);
    s.addFlag("-ott", "-outTangentType", MSyntax::kString);
    s.addFlag("-bd", "-breakdown", MSyntax::kBoolean);
    s.setObjectType(MSyntax::kStringObjects, 1);
    return s;
}

// What one object of setKeyframe keys: a curve named outright, or the curve that drives a plug.
struct KeyTarget {
    std::shared_ptr<AnimCurveNode> curve;
    const AttributeSpec* attribute = nullptr; // the plug's, or the named curve's output
    PlugRef plug;                             // empty for a curve named outright
};

// Finds what a name keys: a curve node, or a plug (through the pair blend or constraint blend
// that feeds it) and the curve driving it, made and connected when none does. Shows why not.
MStatus keyTarget(Host& host, const std::string& name, KeyTarget& target) {
    Scene& scene = Scene::instance();
    target.curve = std::dynamic_pointer_cast<AnimCurveNode>(scene.find(name));
    if (target.curve) {
        target.attribute = target.curve->attribute("output");
        return MS::kSuccess;
    }
    PlugRef& plug = target.plug;
    std::string error;
    if (!scene.resolvePlug(name, plug, &error))
        return fail(host, error);
    PlugRef input;
    if (pairBlendInput(plug, input) || blendConstrainedChannel(plug, input))
        plug = input;
    target.attribute = plug.node->attribute(plug.path);
    target.curve = curveDriving(plug);
    if (target.curve)
        return MS::kSuccess;
    if (!scene.sourcesOf(plug).empty())
        return fail(host, "The plug is driven by another node: " + name);
    AttrKind kind = target.attribute->kind;
    auto type = kind == AttrKind::Angle      ? MFnAnimCurve::kAnimCurveTA
                : kind == AttrKind::Distance ? MFnAnimCurve::kAnimCurveTL
                                             : MFnAnimCurve::kAnimCurveTU;
    target.curve = std::dynamic_pointer_cast<AnimCurveNode>(
        scene.createNode(animCurveTypeName(type), curveNameFor(plug), nullptr, &error));
    if (!target.curve || !scene.connect({target.curve, "output"}, plug, &error))
        return fail(host, error);
    return MS::kSuccess;
}

MStatus setKeyframe(Host& host, const MArgDatabase& db, Value& result) {
    MStringArray objs;
    db.getObjects(objs);
    double time = 1;
    db.getFlagArgument("-t", 0, time);
    int inType = MFnAnimCurve::kTangentClamped, outType = MFnAnimCurve::kTangentClamped;
    MString text;
    if (flagValue(db, "-itt", text) && !tangentType(text.asChar(), inType))
        return fail(host, std::string("Unknown tangent type: ") + text.asChar());
    if (flagValue(db, "-ott", text) && !tangentType(text.asChar(), outType))
        return fail(host, std::string("Unknown tangent type: ") + text.asChar());
    int count = 0;
    for (const auto& obj : hostsim::items(objs)) {
        KeyTarget target;
        if (MStatus status = keyTarget(host, obj.asChar(), target); !status)
            return status;
        double value = 0;
        if (flagValue(db, "-v", value))
            value = internalValue(target.attribute, value);
        else if (target.plug.node)
            value = Scene::instance().getValue(target.plug).asFloat();
        unsigned i = target.curve->keyAt(ticksOf(time));
        AnimKey& k = target.curve->keys[i];
        k.value = value;
        k.inType = inType;
        k.outType = outType;
        bool bd = false;
        if (flagValue(db, "-bd", bd))
            k.breakdown = bd;
        noteCurveEdited(target.curve);
        ++count;
    }
    deliverCurveEdits();
    result = Value::ofInt(count);
    return MS::kSuccess;
}

MSyntax keyTangentSyntax() {
    MSyntax s;
    s.addFlag("-t", "-time", MSyntax::kDouble);
    s.addFlag("-in", "-index", MSyntax::kUnsigned);
    s.addFlag("-itt", "-inTangentType", MSyntax::kString);
    s.addFlag("-ott", "-outTangentType", MSyntax::kString);
    s.addFlag("-ia", "-inAngle", MSyntax::kDouble);
    s.addFlag("-iw", "-inWeight", MSyntax::kDouble);
    s.addFlag("-oa", "-outAngle", MSyntax::kDouble);
    s.addFlag("-ow", "-outWeight", MSyntax::kDouble);
    s.addFlag("-l", "-lock", MSyntax::kBoolean);
    s.addFlag("-wl", "-weightLock", MSyntax::kBoolean);
    s.addFlag("-wt", "-weightedTangents", MSyntax::kBoolean);
    s.setObjectType(MSyntax::kStringObjects, 1);
    s.enableEdit();
    return s;
}

MStatus keyTangent(Host& host, const MArgDatabase& db, Value&) {
    return editCurves(host, db, [&](const std::shared_ptr<AnimCurveNode>& curve) {
        MString text;
        int type = 0;
        double d = 0;
        bool b = false;
        if (flagValue(db, "-wt", b))
            curve->weighted = b;
        for (unsigned i : pickedKeys(db, *curve)) {
            AnimKey& k = curve->keys[i];
            for (const auto& side : kTangentSides)
                if (flagValue(db, side.typeFlag, text)) {
                    if (!tangentType(text.asChar(), type))
                        return fail(host, std::string("Unknown tangent type: ") + text.asChar());
                    k.*side.type = type;
                }
            // Angles are given in degrees; giving one makes that tangent fixed.
            for (const auto& side : kTangentSides)
                if (flagValue(db, side.angleFlag, d)) {
                    k.*side.angle = MAngle(d, MAngle::kDegrees).asRadians();
                    k.*side.type = MFnAnimCurve::kTangentFixed;
                }
            for (const auto& side : kTangentSides)
                if (flagValue(db, side.weightFlag, d)) {
                    k.*side.weight = d;
                    k.*side.type = MFnAnimCurve::kTangentFixed;
                }
            if (flagValue(db, "-l", b))
                k.tangentsLocked = b;
            if (flagValue(db, "-wl", b))
                k.weightsLocked = b;
        }
        noteCurveEdited(curve);
        return MStatus(MS::kSuccess);
    });
}

MSyntax keyframeSyntax() {
    MSyntax s;
    s.addFlag("-t", "-time", MSyntax::kDouble);
    s.addFlag("-in", "-index", MSyntax::kUnsigned);
    s.addFlag("-bd", "-breakdown", MSyntax::kBoolean);
    s.addFlag("-kc", "-keyframeCount");
    s.setObjectType(MSyntax::kStringObjects, 1);
    s.enableEdit();
    s.enableQuery();
    return s;
}

MStatus keyframe(Host& host, const MArgDatabase& db, Value& result) {
    int count = 0;
    MStatus status = editCurves(host, db, [&](const std::shared_ptr<AnimCurveNode>& curve) {
        if (db.isQuery()) {
            count += static_cast<int>(pickedKeys(db, *curve).size());
            return MStatus(MS::kSuccess);
        }
        bool b = false;
        if (flagValue(db, "-bd", b)) {
            for (unsigned i : pickedKeys(db, *curve))
                curve->keys[i].breakdown = b;
            noteCurveEdited(curve);
        }
        return MStatus(MS::kSuccess);
    });
    if (status)
        result = Value::ofInt(count);
    return status;
}

MSyntax setInfinitySyntax() {
    MSyntax s;
    s.addFlag("-pri", "-preInfinite", MSyntax::kString);
    s.addFlag("-poi", "-postInfinite", MSyntax::kString);
    s.setObjectType(MSyntax::kStringObjects, 1);
    return s;
}

MStatus setInfinity(Host& host, const MArgDatabase& db, Value&) {
    return editCurves(host, db, [&](const std::shared_ptr<AnimCurveNode>& curve) {
        MString text;
        int type = 0;
        for (const char* flag : {"-pri", "-poi"}) {
            if (!flagValue(db, flag, text))
                continue;
            if (!infinityType(text.asChar(), type))
                return fail(host, std::string("Unknown infinity type: ") + text.asChar());
            (flag[2] == 'r' ? curve->preInfinity : curve->postInfinity) = type;
        }
        noteCurveEdited(curve);
        return MStatus(MS::kSuccess);
    });
}

// Written by saved scenes: curve settings, or one key with every field in internal units.
MSyntax animCurveDataSyntax() {
    MSyntax s;
    s.addFlag("-w", "-weighted", MSyntax::kLong);
    s.addFlag("-pri", "-preInfinity", MSyntax::kLong);
    s.addFlag("-poi", "-postInfinity", MSyntax::kLong);
    s.addFlag("-k", "-key");
    s.setObjectType(MSyntax::kStringObjects, 1);
    return s;
}

MStatus animCurveData(Host& host, const MArgDatabase& db, Value&) {
    MStringArray objs;
    db.getObjects(objs);
    auto curve = std::dynamic_pointer_cast<AnimCurveNode>(
        Scene::instance().find(objs[objs.length() - 1].asChar()));
    if (!curve)
        return fail(host, "animCurveData: no such curve.");
    int v = 0;
    if (db.isFlagSet("-w") && db.getFlagArgument("-w", 0, v))
        curve->weighted = v != 0;
    if (db.isFlagSet("-pri") && db.getFlagArgument("-pri", 0, v))
        curve->preInfinity = v;
    if (db.isFlagSet("-poi") && db.getFlagArgument("-poi", 0, v))
        curve->postInfinity = v;
    if (db.isFlagSet("-k")) {
        if (objs.length() != 12)
            return fail(host, "animCurveData: a key has eleven fields.");
        double f[11];
        for (unsigned i = 0; i < 11; ++i)
            f[i] = objs[i].asDouble();
        AnimKey& k = curve->keys[curve->keyAt(f[0])];
        k.value = f[1];
        k.inType = static_cast<int>(f[2]);
        k.outType = static_cast<int>(f[3]);
        k.inAngle = f[4];
        k.inWeight = f[5];
        k.outAngle = f[6];
        k.outWeight = f[7];
        k.tangentsLocked = f[8] != 0;
        k.weightsLocked = f[9] != 0;
        k.breakdown = f[10] != 0;
    }
    noteCurveEdited(curve);
    deliverCurveEdits();
    return MS::kSuccess;
}

const BuiltinCommand kAnimCommands[] = {
    {"setKeyframe", setKeyframeSyntax, setKeyframe},
    {"keyTangent", keyTangentSyntax, keyTangent},
    {"keyframe", keyframeSyntax, keyframe},
    {"setInfinity", setInfinitySyntax, setInfinity},
    {"animCurveData", animCurveDataSyntax, animCurveData},
};

} // namespace

void registerAnimCommands(Host& host) {
    registerNodeTypes(Scene::instance());
    installNodeMessages();
    registerConstraintCommands(host);
    registerUnitCommands(host);
    addBuiltins(host, kAnimCommands);
}

} // namespace hostsim
