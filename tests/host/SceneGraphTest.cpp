// The scene graph: nodes, attributes by long and short names, connections, save and open.
#include "HostFixture.h"

#include <MDagPath.h>
#include <MFnDagNode.h>
#include <MPlugArray.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/dg/Scene.h>

#include <cmath>

using hostsim::Scene;

class SceneGraphTest : public HostFixture {};

TEST_F(SceneGraphTest, NodesAttributesAndNames) {
    EXPECT_EQ(eval("createNode transform -name \"cam1\";").asString(), "cam1");
    EXPECT_EQ(eval("createNode transform -n cam1;").asString(), "cam2"); // taken names get a number
    EXPECT_EQ(eval("createNode joint -n j1 -p cam1;").asString(), "j1");
    EXPECT_OK(run("setAttr cam1.tx 2.5; setAttr \"j1.rotate\" 1 2 3; setAttr j1.v off;"));
    EXPECT_EQ(eval("getAttr cam1.translateX;").asFloat(), 2.5);
    EXPECT_EQ(eval("getAttr j1.translate.translateX;").asFloat(), 0.0);
    EXPECT_EQ(eval("getAttr j1.r;").display(), "1 2 3");
    EXPECT_EQ(eval("getAttr j1.sx;").asFloat(), 1.0);
    EXPECT_EQ(eval("getAttr j1.visibility;").asInt(), 0);
    EXPECT_EQ(eval("ls -long -type joint;").display(), "|cam1|j1");
    EXPECT_EQ(eval("rename j1 \"ns:arm\";").asString(), "ns:arm");
    EXPECT_EQ(eval("objExists \"ns:arm.jointOrientX\";").asInt(), 1);
    EXPECT_FALSE(run("setAttr cam1.nope 1;"));
    EXPECT_FALSE(run("rename cam1 \"bad name\";"));
    EXPECT_OK(run("delete cam1;"));
    EXPECT_EQ(eval("objExists \"ns:arm\";").asInt(), 0); // children go with their parent
}

TEST_F(SceneGraphTest, FunctionSetsAndPlugs) {
    EXPECT_OK(run(
        "createNode transform -n top; createNode joint -n arm -p top; connectAttr top.tx arm.ty;"));
    auto arm = Scene::instance().find("arm");
    ASSERT_TRUE(arm);
    MFnDagNode fn{hostsim::toMObject(arm)};
    EXPECT_EQ(fn.fullPathName(), "|top|arm");
    EXPECT_EQ(fn.partialPathName(), "arm");
    EXPECT_EQ(fn.typeName(), "joint");
    EXPECT_TRUE(hostsim::toMObject(arm).hasFn(MFn::kTransform));
    EXPECT_TRUE(hostsim::toMObject(arm).hasFn(MFn::kDagNode));
    MPlug ty = fn.findPlug("ty");
    EXPECT_FALSE(ty.isNull());
    EXPECT_EQ(ty.name(), "arm.ty");
    EXPECT_EQ(ty.partialName(false, false, false, false, false, true), "translateY");
    MPlugArray sources;
    EXPECT_TRUE(ty.connectedTo(sources, true, false));
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_EQ(sources[0].name(), "top.tx");
    MPlug translate = fn.findPlug("translate");
    EXPECT_EQ(translate.numChildren(), 3u);
    EXPECT_EQ(translate.child(2).name(), "arm.tz");
    EXPECT_OK(run("delete top;"));
    EXPECT_TRUE(ty.isNull()); // the node is gone
}

// Names and connections are looked up through indexes: they must follow every rename, removal,
// connection and disconnection, in the scene's own order.
TEST_F(SceneGraphTest, LookupsFollowRenamesRemovalsAndConnections) {
    auto& scene = Scene::instance();
    EXPECT_OK(run("createNode transform -n a; createNode transform -n b; createNode transform -n c;"
                  "createNode joint -n j -p b; rename a x;"));
    EXPECT_EQ(eval("objExists a;").asInt(), 0);
    EXPECT_EQ(eval("createNode transform -n a;").asString(), "a"); // the old name is free
    EXPECT_EQ(eval("rename a x;").asString(), "x1");               // the new one is taken
    EXPECT_EQ(scene.find("x"), scene.nodes()[0]);
    EXPECT_EQ(scene.find("b|j"), scene.find("|b|j"));
    EXPECT_FALSE(scene.find("c|j"));

    EXPECT_OK(run("connectAttr b.tx c.ty; connectAttr b.tx j.tz; connectAttr c.tx b.ty;"
                  "connectAttr b.ty c.tz; disconnectAttr b.ty c.tz; rename b bb;"));
    auto b = scene.find("bb"), c = scene.find("c"), j = scene.find("j");
    auto names = [](const std::vector<hostsim::PlugRef>& plugs) {
        std::string out;
        for (const auto& p : plugs)
            out += p.node->name() + "." + p.path + " ";
        return out;
    };
    EXPECT_EQ(names(scene.destinationsOf({b, "translate.translateX"})),
              "c.translate.translateY j.translate.translateZ ");
    EXPECT_EQ(names(scene.sourcesOf({b, "translate.translateY"})), "c.translate.translateX ");
    EXPECT_EQ(names(scene.destinationsOf({b, "translate.translateY"})), "");
    EXPECT_OK(run("delete c;"));
    EXPECT_EQ(names(scene.destinationsOf({b, "translate.translateX"})), "j.translate.translateZ ");
    EXPECT_EQ(names(scene.sourcesOf({b, "translate.translateY"})), "");
    EXPECT_EQ(scene.connectionsOf(c).size(), 0u);
    EXPECT_EQ(scene.connectionsOf(b).size(), 1u);
    EXPECT_EQ(eval("createNode transform -n c;").asString(), "c");
}

// A removed node's connections go in connection order, each other end told of it; the nodes
// and connections that stay keep their order.
TEST_F(SceneGraphTest, RemovalKeepsTheOrderOfWhatStays) {
    auto& scene = Scene::instance();
    EXPECT_OK(run("for ($i = 0; $i < 5; $i++) createNode transform -n (\"n\" + $i);"
                  "connectAttr n0.tx n1.tx; connectAttr n2.tx n3.tx; connectAttr n1.ty n2.ty;"
                  "connectAttr n3.ty n4.ty; connectAttr n0.tz n4.tz; connectAttr n2.tz n0.rx;"
                  "connectAttr n2.sx n2.sy;"));
    std::string told;
    scene.attributeChanged.push_back(
        [&](const hostsim::PlugRef& plug, const std::string& kind, const hostsim::PlugRef*) {
            told += kind + " " + plug.node->name() + "." + plug.path + "; ";
        });
    EXPECT_OK(run("delete n2;"));
    scene.attributeChanged.pop_back();
    EXPECT_EQ(told, "disconnect n3.translate.translateX; disconnect n1.translate.translateY; "
                    "disconnect n0.rotate.rotateX; ");
    std::string stays;
    for (const auto& c : scene.connections())
        stays += c.source.node->name() + ">" + c.destination.node->name() + " ";
    EXPECT_EQ(stays, "n0>n1 n3>n4 n0>n4 ");
    EXPECT_EQ(eval("ls;").display(), "n0 n1 n3 n4");
    EXPECT_OK(run("disconnectAttr n3.ty n4.ty; connectAttr n4.tx n1.ty; delete n0;"));
    EXPECT_EQ(scene.connections().size(), 1u);
    EXPECT_EQ(eval("createNode transform -n n0; ls;").display(), "n1 n3 n4 n0");
}

// DAG names need only be unique among siblings; a path names a node that shares its name.
TEST_F(SceneGraphTest, SameNamesUnderDifferentParentsAndTheShortestUniquePath) {
    ASSERT_OK(run("createNode transform -n a; createNode transform -n b;"));
    EXPECT_EQ(eval("createNode camera -n camShape -p a;").asString(), "camShape");
    EXPECT_EQ(eval("createNode camera -n camShape -p b;").asString(), "b|camShape");
    EXPECT_EQ(eval("createNode camera -n camShape -p b;").asString(), "camShape1");
    EXPECT_EQ(eval("ls -type camera;").asStringArray(),
              (std::vector<std::string>{"a|camShape", "b|camShape", "camShape1"}));
    EXPECT_EQ(eval("ls -long -type camera;").asStringArray(),
              (std::vector<std::string>{"|a|camShape", "|b|camShape", "|b|camShape1"}));

    MDagPath path;
    ASSERT_OK(MDagPath::getAPathTo(hostsim::toMObject(Scene::instance().find("a|camShape")), path));
    EXPECT_EQ(path.partialPathName(), "a|camShape");
    EXPECT_EQ(path.fullPathName(), "|a|camShape");
    EXPECT_EQ(MFnDagNode(hostsim::toMObject(Scene::instance().find("camShape1"))).partialPathName(),
              "camShape1");

    // The bare name names neither: it is an error, but the node exists.
    EXPECT_FALSE(run("getAttr camShape.postScale;"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), "More than one object matches name: camShape");
    EXPECT_TRUE(eval("objExists camShape;").truthy());
    EXPECT_EQ(eval("getAttr |b|camShape.postScale;").asFloat(), 1.0);

    // Renamed, the other one's name is unique again. Outside the DAG names stay unique.
    EXPECT_EQ(eval("rename b|camShape bShape;").asString(), "bShape");
    EXPECT_EQ(path.partialPathName(), "camShape");
    EXPECT_EQ(eval("createNode transform -n c -p b;").asString(), "c");
    EXPECT_EQ(eval("createNode transform -n c -p a;").asString(), "a|c");
}

// Angle attributes hold radians; getAttr and setAttr show and take them in the user's angle
// unit, for one channel, a whole rotation and a camera's film roll alike.
TEST_F(SceneGraphTest, AnglesAreShownAndTakenInTheUsersUnit) {
    ASSERT_OK(run("createNode transform -n obj; setAttr obj.rotate 0 90 180; setAttr obj.rx 30;"
                  "camera -name cam; setAttr camShape.filmRollValue -90;"));
    auto stored = [](const std::string& text) {
        hostsim::PlugRef plug;
        EXPECT_TRUE(Scene::instance().resolvePlug(text, plug, nullptr)) << text;
        return plug.node ? Scene::instance().getValue(plug).asFloat() : 0.0;
    };
    EXPECT_NEAR(stored("obj.rx"), M_PI / 6, 1e-12);
    EXPECT_NEAR(stored("obj.ry"), M_PI / 2, 1e-12);
    EXPECT_NEAR(stored("camShape.filmRollValue"), -M_PI / 2, 1e-12);
    EXPECT_NEAR(eval("getAttr obj.ry;").asFloat(), 90.0, 1e-9);
    EXPECT_NEAR(eval("getAttr camShape.filmRollValue;").asFloat(), -90.0, 1e-9);
    ASSERT_OK(run("currentUnit -a rad; setAttr obj.rx 0.5;"));
    EXPECT_NEAR(stored("obj.rx"), 0.5, 1e-15);
    EXPECT_NEAR(eval("getAttr obj.rz;").asFloat(), M_PI, 1e-12);
    EXPECT_EQ(eval("getAttr obj.tx;").asFloat(), 0.0);
}

TEST_F(SceneGraphTest, SaveAndOpenRebuildTheScene) {
    std::filesystem::create_directories(tempDir() / "scenes");
    std::string path = (tempDir() / "scenes" / "graph.ma").generic_string();
    EXPECT_OK(run("createNode transform -n \"a\"; createNode joint -n b -p a; setAttr a.ry 45;"
                  "connectAttr a.ry b.rx; file -rename " +
                  quote(path) + "; file -save; file -new;"));
    EXPECT_EQ(eval("size(`ls`);").asInt(), 0);
    EXPECT_OK(run("file -open " + quote(path) + ";"));
    EXPECT_EQ(eval("ls -long;").display(), "|a |a|b");
    EXPECT_EQ(eval("getAttr a.ry;").asFloat(), 45.0);
    EXPECT_EQ(Scene::instance().connections().size(), 1u);
}
