// Camera nodes and views of the stand-in host: the camera command, the film-back attributes
// with their defaults, MFnCamera on a camera's path, and a save and open round trip.
#include "HostFixture.h"

#include <M3dView.h>
#include <MFnCamera.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/dg/Scene.h>

namespace {

using CameraViewTest = HostFixture;

TEST_F(CameraViewTest, CameraCommandMakesATransformWithACameraShape) {
    EXPECT_EQ(eval("camera -name shot").asStringArray(),
              (std::vector<std::string>{"shot", "shotShape"}));
    EXPECT_EQ(eval("nodeType shotShape").asString(), "camera");
    EXPECT_EQ(eval("getAttr shotShape.ps").asFloat(), 1.0);
    EXPECT_EQ(eval("getAttr shotShape.fro").asInt(), 0);
    for (const char* a : {"fth", "ftv", "frv", "hrp", "vrp"})
        EXPECT_EQ(eval(std::string("getAttr shotShape.") + a).asFloat(), 0.0) << a;
}

TEST_F(CameraViewTest, ActiveViewGivesItsCameraAndFunctionSetEditsIt) {
    ASSERT_OK(run("camera -name shot; view -camera shot -size 640 480"));
    M3dView view = M3dView::active3dView();
    EXPECT_EQ(view.portWidth(), 640);
    EXPECT_EQ(view.portHeight(), 480);
    MDagPath path;
    ASSERT_OK(view.getCamera(path));
    EXPECT_EQ(path.fullPathName(), "|shot|shotShape");
    MFnCamera camera(path);
    ASSERT_OK(camera.setPostScale(2.5));
    ASSERT_OK(camera.setFilmRollOrder(MFnCamera::kTranslateRotate));
    EXPECT_EQ(eval("getAttr shot|shotShape.postScale").asFloat(), 2.5);
    EXPECT_EQ(camera.filmRollOrder(), MFnCamera::kTranslateRotate);

    // A path to the transform reaches the camera shape below it.
    MDagPath transform;
    ASSERT_OK(MDagPath::getAPathTo(hostsim::toMObject(hostsim::Scene::instance().find("shot")),
                                   transform));
    MStatus status;
    EXPECT_EQ(MFnCamera(transform, &status).postScale(), 2.5);
    EXPECT_OK(status);

    ASSERT_OK(run("delete shot"));
    EXPECT_FALSE(view.getCamera(path));
    MStatus read;
    camera.postScale(&read);
    EXPECT_FALSE(read);
}

TEST_F(CameraViewTest, EachViewKeepsItsOwnPortSize) {
    ASSERT_OK(run("camera -name camA; camera -name camB; view -camera camA -size 1000 500;"
                  "view -camera camB -size 300 200; view -camera camA"));
    M3dView view = M3dView::active3dView();
    EXPECT_EQ(view.portWidth(), 1000);
    EXPECT_EQ(view.portHeight(), 500);
    EXPECT_EQ(eval("view -q -camera").asString(), "camAShape");
    // A camera without a view of its own gets a new view of the active view's size.
    ASSERT_OK(run("camera -name camC; view -camera camC; view -camera camB"));
    EXPECT_EQ(eval("view -q -size").asIntArray(), (std::vector<int>{300, 200}));
    ASSERT_OK(run("view -camera camC"));
    EXPECT_EQ(eval("view -q -size").asIntArray(), (std::vector<int>{1000, 500}));
}

// Views are the host's panels: a new or opened scene keeps them, without the cameras of the old
// scene; a camera of the opened scene is looked through in the same view.
TEST_F(CameraViewTest, NewAndOpenKeepTheViews) {
    std::string scene = (tempDir() / "scenes" / "cams.ma").generic_string();
    ASSERT_OK(run("camera -name shot; view -camera shot -size 640 480; sysFile -md " +
                  quote(tempDir() / "scenes") + "; file -rename " + quote(scene) +
                  "; file -save; file -f -new"));
    M3dView view = M3dView::active3dView();
    EXPECT_EQ(view.portWidth(), 640);
    EXPECT_EQ(view.portHeight(), 480);
    MDagPath path;
    EXPECT_FALSE(view.getCamera(path));
    ASSERT_OK(run("file -f -open " + quote(scene) + "; view -camera shot"));
    view = M3dView::active3dView();
    EXPECT_EQ(view.portWidth(), 640);
    EXPECT_EQ(view.portHeight(), 480);
    ASSERT_OK(view.getCamera(path));
    EXPECT_EQ(path.fullPathName(), "|shot|shotShape");
}

TEST_F(CameraViewTest, FilmBackValuesSurviveSaveAndOpen) {
    std::string scene = (tempDir() / "scenes" / "cams.ma").generic_string();
    ASSERT_OK(run("camera -name shot; setAttr shotShape.postScale 3; setAttr shotShape.fth 0.25;"
                  "sysFile -md " +
                  quote(tempDir() / "scenes") + "; file -rename " + quote(scene) +
                  "; file -save; file -f -new;"));
    EXPECT_FALSE(eval("objExists shotShape").truthy());
    ASSERT_OK(run("file -f -open " + quote(scene)));
    EXPECT_EQ(eval("getAttr shotShape.postScale").asFloat(), 3.0);
    EXPECT_EQ(eval("getAttr shotShape.filmTranslateH").asFloat(), 0.25);
}

} // namespace
