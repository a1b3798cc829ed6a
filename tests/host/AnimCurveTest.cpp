// Animation curves of the stand-in host: keys through the commands, the function set, units,
// saved scenes, and the curve-edited and node messages.
#include "HostFixture.h"

#include <MAnimMessage.h>
#include <MDGMessage.h>
#include <MFnAnimCurve.h>
#include <MIntArray.h>
#include <MNodeMessage.h>
#include <MPlugArray.h>
#include <hostsim/anim/AnimCurve.h>
#include <hostsim/api/ApiAccess.h>

#include <cmath>
#include <numbers>

using namespace hostsim;

namespace {
class AnimCurveTest : public HostFixture {};

std::vector<std::string> gEdited;
void onEdited(MObjectArray& curves, void*) {
    for (unsigned int i = 0; i < curves.length(); ++i)
        gEdited.push_back(MFnDependencyNode(curves[i]).name().asChar());
}
std::vector<std::string> gEvents;
void onAdded(MObject& node, void*) {
    gEvents.push_back("added " + std::string(MFnDependencyNode(node).name().asChar()));
}
void onAttr(MNodeMessage::AttributeMessage msg, MPlug& plug, MPlug&, void*) {
    if (msg & MNodeMessage::kAttributeSet)
        gEvents.push_back("set " + std::string(plug.name().asChar()));
}
void onName(MObject&, const MString& previous, void*) {
    gEvents.push_back("renamed " + std::string(previous.asChar()));
}
void onRemoval(MObject& node, void*) {
    gEvents.push_back("removing " + std::string(MFnDependencyNode(node).name().asChar()));
}
} // namespace

// Keys on pCube1.tx land at frames 1 and 10, and the key at 10 then gets a fixed in-angle, a step
// out-tangent and unlocked tangents; the key at 1 becomes a breakdown, and the curve cycles after
// its last key.
TEST_F(AnimCurveTest, KeysTangentsAndUnits) {
    ASSERT_OK(run("createNode transform -n pCube1;"
                  "setKeyframe -t 1 -v 2 pCube1.tx; setKeyframe -t 10 -v 5 pCube1.tx;"
                  "setKeyframe -t 10 -v 90 pCube1.rx;"
                  "keyTangent -e -t 10 -ia 45 -iw 2 -ott step -l false pCube1.tx;"
                  "keyframe -e -t 1 -bd true pCube1.tx; setInfinity -poi cycle pCube1.tx;"));
    // The curve made by setKeyframe is named from the node and the attribute's long name, so
    // pCube1.tx gives pCube1_translateX.
    auto tx = Scene::instance().find("pCube1_translateX");
    ASSERT_TRUE(tx);
    MFnAnimCurve fn{hostsim::toMObject(tx)};
    EXPECT_EQ(fn.animCurveType(), MFnAnimCurve::kAnimCurveTL);
    ASSERT_EQ(fn.numKeys(), 2u);
    // Index 1 is the key at frame 10, because keys are kept in time order, and its time comes back
    // in film units.
    EXPECT_EQ(fn.time(1).value(), 10.0);
    EXPECT_EQ(fn.time(1).unit(), MTime::kFilm);
    EXPECT_EQ(fn.value(1), 5.0);
    EXPECT_TRUE(fn.isBreakdown(0));
    // Setting an in-angle with -ia turns that tangent into a fixed one.
    EXPECT_EQ(fn.inTangentType(1), MFnAnimCurve::kTangentFixed);
    EXPECT_EQ(fn.outTangentType(1), MFnAnimCurve::kTangentStep);
    EXPECT_FALSE(fn.tangentsLocked(1));
    EXPECT_EQ(fn.postInfinityType(), MFnAnimCurve::kCycle);
    MAngle angle;
    double weight = 0;
    // The last argument true asks for the in-tangent, which carries the 45 degrees and weight 2
    // set by keyTangent.
    ASSERT_OK(fn.getTangent(1, angle, weight, true));
    EXPECT_NEAR(angle.asDegrees(), 45, 1e-12);
    EXPECT_EQ(weight, 2);
    MPlugArray plugs;
    ASSERT_OK(fn.getConnections(plugs));
    ASSERT_EQ(plugs.length(), 1u);
    MPlugArray driven;
    // Passing false then true asks for the plugs that the curve's output drives, not for its
    // sources.
    plugs[0].connectedTo(driven, false, true);
    ASSERT_EQ(driven.length(), 1u);
    EXPECT_EQ(driven[0].name(), "pCube1.tx");

    // Angular values are given in the user's unit and kept in radians.
    MFnAnimCurve rx{hostsim::toMObject(Scene::instance().find("pCube1_rotateX"))};
    // The rx key was set to 90 in degrees and is kept as pi/2 radians.
    EXPECT_NEAR(rx.value(0), std::numbers::pi / 2, 1e-12);
    // The new key at frame 2 goes between the two others and becomes index 1, so fn.value(1) reads
    // it: 1 mm is kept as 0.1 in the internal unit.
    ASSERT_OK(run("currentUnit -angle rad -linear mm; setKeyframe -t 2 -v 1 pCube1.tx;"));
    EXPECT_EQ(eval("currentUnit -q -linear;").asString(), "mm");
    EXPECT_NEAR(fn.value(1), 0.1, 1e-15);
    EXPECT_NEAR(MAngle(1.0, MAngle::kRadians).as(MAngle::kDegrees), 180 / std::numbers::pi, 1e-12);
    // An unknown tangent type makes the command fail.
    EXPECT_FALSE(run("setKeyframe -itt wobbly pCube1.ty;"));
}

TEST_F(AnimCurveTest, SavedScenesKeepKeysAndUnitsResetWithNewScene) {
    std::filesystem::create_directories(tempDir() / "scenes");
    std::string path = (tempDir() / "scenes" / "keys.ma").generic_string();
    // The unit is switched to radians after the save, so the check below shows that file -new
    // brings it back to degrees.
    ASSERT_OK(run("createNode transform -n a; setKeyframe -t 3 -v -0.25 a.ty;"
                  "keyTangent -e -oa -30 -ow 0.5 a.ty; file -rename " +
                  quote(path) + "; file -save; currentUnit -angle rad; file -new;"));
    EXPECT_EQ(eval("currentUnit -q -angle;").asString(), "deg");
    ASSERT_OK(run("file -open " + quote(path) + ";"));
    MFnAnimCurve fn{hostsim::toMObject(Scene::instance().find("a_translateY"))};
    ASSERT_EQ(fn.numKeys(), 1u);
    EXPECT_EQ(fn.value(0), -0.25);
    MAngle angle;
    double weight = 0;
    // Passing false reads the out-tangent; its status goes unchecked, and the angle and weight
    // checks below stand in for it.
    fn.getTangent(0, angle, weight, false);
    EXPECT_NEAR(angle.asDegrees(), -30, 1e-12);
    EXPECT_EQ(weight, 0.5);
}

TEST_F(AnimCurveTest, MessagesReportEditsAndNodeChanges) {
    gEdited.clear();
    gEvents.clear();
    MCallbackId edited = MAnimMessage::addAnimCurveEditedCallback(onEdited);
    // The node-added callback is limited to pairBlend nodes, so transform a is not reported and
    // "added pb" is the only added event.
    MCallbackId added = MDGMessage::addNodeAddedCallback(onAdded, "pairBlend");
    ASSERT_OK(run("createNode transform -n a; setKeyframe -t 1 a.tx; setKeyframe -t 2 a.tx;"
                  "createNode pairBlend -n pb;"));
    // Each of the two setKeyframe calls edits a_translateX once, so that name is reported twice.
    EXPECT_EQ(gEdited, (std::vector<std::string>{"a_translateX", "a_translateX"}));
    MObject pb = hostsim::toMObject(Scene::instance().find("pb"));
    MNodeMessage::addAttributeChangedCallback(pb, onAttr);
    MNodeMessage::addNameChangedCallback(pb, onName);
    MNodeMessage::addNodePreRemovalCallback(pb, onRemoval);
#if MAYA_API_VERSION >= 200900
    MCallbackIdArray ids;
#else
    MIntArray ids;
#endif
    ASSERT_OK(MMessage::nodeCallbacks(pb, ids));
    // The three callbacks registered just above are the only ones on pb.
    EXPECT_EQ(ids.length(), 3u);
    ASSERT_OK(run("setAttr pb.weight 0.5; rename pb pb2; delete pb2;"));
    // The set event names the plug by its short name, the rename reports the previous name pb, and
    // the removal sees the node already renamed to pb2.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"added pb", "set pb.w", "renamed pb", "removing pb2"}));
    EXPECT_EQ(MFnDependencyNode(pb).name(), "pb2"); // a removed node keeps its name
    // Only the two global callbacks are removed here; the node callbacks went with pb when it was
    // deleted.
    MMessage::removeCallback(edited);
    MMessage::removeCallback(added);
}

TEST_F(AnimCurveTest, ConstraintsConnectTargetsAndBlendKeyedChannels) {
    ASSERT_OK(run("createNode transform -n A; createNode transform -n obj;"
                  "setKeyframe -t 1 -v 2 obj.ty; parentConstraint -w 0.5 A obj;"));
    auto& scene = Scene::instance();
    // The constraint node is named after the constrained object and is parented under it.
    auto c = scene.find("obj_parentConstraint1");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->parent(), scene.find("obj"));
    EXPECT_EQ(std::string(hostsim::toMObject(c).apiTypeStr()), "kParentConstraint");
    // The -w weight is stored on the target's weight at tg[0].tw.
    EXPECT_EQ(eval("getAttr obj_parentConstraint1.tg[0].tw").asFloat(), 0.5);
    EXPECT_EQ(scene.sourcesOf({c, "constraintParentInverseMatrix"}).at(0).node, scene.find("obj"));
    // The keyed channel is blended; the others are driven directly.
    auto blend = scene.find("pairBlend1");
    ASSERT_TRUE(blend);
    EXPECT_EQ(scene.sourcesOf({blend, "inTranslate1.inTranslateY1"}).at(0).node,
              scene.find("obj_translateY"));
    EXPECT_EQ(scene.sourcesOf({scene.find("obj"), "translate.translateY"}).at(0).node, blend);
    // Keying a constrained channel afterwards adds a blend for it.
    ASSERT_OK(run("createNode transform -n B; createNode transform -n obj2; pointConstraint B obj2;"
                  "setKeyframe -t 1 -v 3 obj2.tz;"));
    // The curve keyed through the blend is named after the pairBlend's input plug.
    auto curve = scene.find("pairBlend2_inTranslateZ1");
    ASSERT_TRUE(curve);
    EXPECT_EQ(scene.sourcesOf({scene.find("obj2"), "translate.translateZ"}).at(0).node,
              scene.find("pairBlend2"));
    // With only one object there is no target and no constrained object, so the command fails.
    EXPECT_FALSE(run("parentConstraint A;"));
}
