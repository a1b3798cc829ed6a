// Zoom, pan and box zoom gestures of the camera tool, driven by mouse events in a 1000 x 500
// view of cam1, and the resets of the ctrl+MMB click and the Enter key.
#include "LensPeekFixture.h"

#include <cmath>

namespace {

struct ZoomCase {
    int dx, dy;
    double postScale;
    bool zoomIn; // the drag shows the zoom-in cursor, else the zoom-out one
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << "drag (" << c.dx << ", " << c.dy << ")";
}

class LensPeekZoom : public LensPeekTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(LensPeekZoom, DragChangesThePostScaleFromThePress) {
    const ZoomCase& c = GetParam();
    std::string to = std::to_string(400 + c.dx) + " " + std::to_string(250 + c.dy);
    ASSERT_OK(run("mouse -press 400 250 -button left; mouse -drag " + to + " -button left"));
    EXPECT_NEAR(attr("cam1Shape.postScale"), c.postScale, 1e-9);
    EXPECT_EQ(cursor(), c.zoomIn ? zoomInCursor() : zoomOutCursor());
    ASSERT_OK(run("mouse -release " + to + " -button left"));
    bool click = c.dx == 0 && c.dy == 0; // a click keeps the cursor of the drag
    EXPECT_EQ(cursor(), click ? zoomInCursor() : zoomCursor());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, LensPeekZoom,
    ::testing::Values(ZoomCase{300, 400, 0.01, false},   // down: out to 0, floored
                      ZoomCase{300, -400, 2.0, true},    // up: in by 1.0
                      ZoomCase{400, 300, 2.0, true},     // right: in
                      ZoomCase{-400, 0, 0.2, false},     // left: out by 0.8
                      ZoomCase{-300, -400, 2.0, true},   // up and a little left: in
                      ZoomCase{-400, -300, 0.01, false}, // left and a little up: out, floored
                      ZoomCase{200, 200, 1.0 + std::sqrt(2.0) * 0.4, true},   // diagonal right
                      ZoomCase{-200, 200, 1.0 - std::sqrt(2.0) * 0.4, false}, // diagonal left
                      ZoomCase{0, 0, 1.0, true})); // a drag event at the press point

// The cursor of each mode: shift rolls with either button and wins over ctrl; ctrl zooms to a
// box; without a modifier the middle button pans and the left one zooms.
TEST_F(LensPeekTest, PressAndDragShowTheCursorOfTheirMode) {
    struct Case {
        const char* button;
        const char* flags;
        MCursor press, drag; // the drag goes right and a little up
    };
    const Case cases[] = {{"left", "", zoomCursor(), zoomInCursor()},
                          {"middle", "", panCursor(), panCursor()},
                          {"left", "-shift", rotateCursor(), rotateCursor()},
                          {"middle", "-shift -ctrl", rotateCursor(), rotateCursor()},
                          {"middle", "-ctrl", zoomCursor(), zoomInCursor()},
                          {"left", "-ctrl", zoomCursor(), zoomInCursor()}};
    for (const Case& c : cases) {
        std::string with = std::string(" -button ") + c.button + " " + c.flags;
        ASSERT_OK(run("mouse -press 300 200" + with));
        EXPECT_EQ(cursor(), c.press) << with;
        ASSERT_OK(run("mouse -drag 400 150" + with));
        EXPECT_EQ(cursor(), c.drag) << with;
        ASSERT_OK(run("mouse -release 400 150" + with));
        EXPECT_EQ(cursor(), zoomCursor()) << with;
    }
    // A ctrl drag shows which way the box goes; straight up or down the cursor stays.
    ASSERT_OK(run("mouse -press 300 200 -button left -ctrl; mouse -drag 200 250 -button left "
                  "-ctrl"));
    EXPECT_EQ(cursor(), zoomOutCursor());
    ASSERT_OK(run("mouse -drag 300 100 -button left -ctrl"));
    EXPECT_EQ(cursor(), zoomOutCursor());
    EXPECT_TRUE(shown().marquee);
}

TEST_F(LensPeekTest, ZoomScalesWithThePostScaleOfThePressAndListsTheCameraOnce) {
    setAttr("cam1Shape.postScale", 2);
    ASSERT_OK(run("mouse -press 100 100 -button left; mouse -drag 200 100 -button left;"
                  "mouse -drag 400 100 -button left; mouse -release 400 100 -button left;"));
    EXPECT_NEAR(attr("cam1Shape.postScale"), 2 + 300.0 / 1000 * 2 * 2, 1e-9);
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam1Shape ");
}

TEST_F(LensPeekTest, MiddleDragPansByThePortWidthOverThePostScale) {
    setAttr("cam1Shape.postScale", 2);
    setAttr("cam1Shape.filmTranslateH", 0.3);
    setAttr("cam1Shape.filmTranslateV", -0.2);
    ASSERT_OK(run("mouse -press 500 250 -button middle; mouse -drag 600 300 -button middle"));
    EXPECT_NEAR(attr("cam1Shape.filmTranslateH"), 0.3 - 0.1, 1e-12);
    EXPECT_NEAR(attr("cam1Shape.filmTranslateV"), -0.2 - 0.05, 1e-12);
    EXPECT_EQ(cursor(), panCursor());
    ASSERT_OK(run("mouse -release 600 300 -button middle"));
    EXPECT_EQ(cursor(), zoomCursor());
}

TEST_F(LensPeekTest, PanWithPostScaleZeroWritesNoInfiniteTranslate) {
    setAttr("cam1Shape.postScale", 0);
    setAttr("cam1Shape.filmTranslateH", 0.5);
    gesture("middle", 500, 250, 600, 300);
    gesture("middle", 500, 250, 500, 250);
    EXPECT_EQ(attr("cam1Shape.filmTranslateH"), 0.5);
    EXPECT_EQ(attr("cam1Shape.filmTranslateV"), 0.0);
}

TEST_F(LensPeekTest, BoxZoomCentresOnTheBoxAndZoomsByItsSize) {
    gesture("left", 100, 400, 200, 350, "-ctrl");
    EXPECT_NEAR(attr("cam1Shape.postScale"), 11.0, 1e-12);
    EXPECT_NEAR(attr("cam1Shape.filmTranslateH"), -0.7, 1e-12);
    EXPECT_NEAR(attr("cam1Shape.filmTranslateV"), 0.25, 1e-12);
    EXPECT_FALSE(shown().marquee);
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam1Shape ");
}

TEST_F(LensPeekTest, BoxDrawnRightToLeftZoomsOutToAThird) {
    setAttr("cam1Shape.filmTranslateH", 0.1);
    gesture("left", 200, 350, 100, 400, "-ctrl");
    EXPECT_NEAR(attr("cam1Shape.postScale"), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(attr("cam1Shape.filmTranslateH"), 0.1 - 0.7, 1e-12);
    EXPECT_NEAR(attr("cam1Shape.filmTranslateV"), 0.25, 1e-12);
    // A third of a post scale of 0 is no scale: the floor holds.
    setAttr("cam1Shape.postScale", 0);
    gesture("left", 200, 350, 100, 400, "-ctrl");
    EXPECT_EQ(attr("cam1Shape.postScale"), 0.01);
}

// The release's button decides the box zoom, and a box zoom lists the camera also when no drag
// event came between press and release.
TEST_F(LensPeekTest, ReleaseButtonDecidesTheBoxZoom) {
    struct Case {
        const char* press;
        const char* release;
        bool boxZoom;
    };
    const Case cases[] = {{"middle", "left", true}, {"left", "middle", false}};
    for (const Case& c : cases) {
        ASSERT_OK(run(std::string("mouse -press 100 400 -ctrl -button ") + c.press +
                      "; mouse -release 200 350 -ctrl -button " + c.release));
        EXPECT_NEAR(attr("cam1Shape.postScale"), c.boxZoom ? 11.0 : 1.0, 1e-12) << c.press;
        EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(),
                  c.boxZoom ? "cam1Shape " : "")
            << c.press;
        setAttr("cam1Shape.postScale", 1);
        ASSERT_OK(run("lensPeekToolContext -e -cam \"\" " + tool));
    }
}

TEST_F(LensPeekTest, BoxWithShiftAndCtrlReleasedWithCtrlStillBoxZooms) {
    ASSERT_OK(run("mouse -press 100 400 -button left -shift -ctrl;"
                  "mouse -drag 200 350 -button left -shift -ctrl;"
                  "mouse -release 200 350 -button left -ctrl -shift;"));
    EXPECT_NEAR(attr("cam1Shape.postScale"), 11.0, 1e-12);
}

TEST_F(LensPeekTest, BoxWithoutWidthOrHeightOnlyCentres) {
    gesture("left", 100, 400, 100, 300, "-ctrl");
    EXPECT_EQ(attr("cam1Shape.postScale"), 1.0);
    EXPECT_NEAR(attr("cam1Shape.filmTranslateH"), -0.8, 1e-12);
    EXPECT_NEAR(attr("cam1Shape.filmTranslateV"), 0.2, 1e-12);
    gesture("left", 100, 400, 300, 400, "-ctrl");
    EXPECT_EQ(attr("cam1Shape.postScale"), 1.0);
    EXPECT_TRUE(std::isfinite(attr("cam1Shape.filmTranslateH")));
}

TEST_F(LensPeekTest, ClickOnlyRefreshes) {
    int before = refreshes();
    ASSERT_OK(run("mouse -press 300 300 -button middle; mouse -release 301 299 -button left"));
    EXPECT_EQ(refreshes(), before + 1);
    EXPECT_EQ(cursor(), panCursor()); // the press's pan cursor stays
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "");

    // A ctrl+LMB click begins the marquee and leaves it: there is no box zoom. Two pixels
    // away the release is no click: it ends the marquee with a box zoom.
    ASSERT_OK(run("mouse -press 300 300 -button left -ctrl; mouse -release 299 301 -button left "
                  "-ctrl"));
    EXPECT_TRUE(shown().marquee);
    EXPECT_EQ(attr("cam1Shape.postScale"), 1.0);
    EXPECT_EQ(attr("cam1Shape.filmTranslateH"), 0.0);
    ASSERT_OK(run("mouse -press 300 300 -button left -ctrl; mouse -release 300 302 -button left "
                  "-ctrl"));
    EXPECT_FALSE(shown().marquee);
    EXPECT_NE(attr("cam1Shape.filmTranslateH"), 0.0);
}

TEST_F(LensPeekTest, EveryDragListsTheCameraEvenWhenNothingChanges) {
    for (std::string with : {" -button left -ctrl", " -button middle -ctrl"}) {
        ASSERT_OK(run("mouse -press 300 300" + with + "; mouse -drag 320 300" + with));
        EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam1Shape ") << with;
        EXPECT_EQ(attr("cam1Shape.postScale"), 1.0) << with;
        ASSERT_OK(
            run("mouse -release 300 300" + with + "; lensPeekToolContext -e -cam \"\" " + tool));
    }
}

TEST_F(LensPeekTest, CtrlMiddleClickResetsAndUnlistsButTheDragWorksFromThePress) {
    setAttr("cam1Shape.postScale", 3);
    setAttr("cam1Shape.filmTranslateH", 0.4);
    setAttr("cam1Shape.filmRollValue", 0.3);
    gesture("left", 400, 250, 500, 250); // listed
    ASSERT_OK(run("mouse -press 500 250 -button middle -ctrl"));
    EXPECT_EQ(attr("cam1Shape.postScale"), 1.0);
    EXPECT_EQ(attr("cam1Shape.filmTranslateH"), 0.0);
    EXPECT_EQ(attr("cam1Shape.filmRollValue"), 0.0);
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "");
    // The drag that follows pans from the values read before the reset, and lists again.
    double s0 = 3 + 100.0 / 1000 * 2 * 3;
    ASSERT_OK(run("mouse -drag 600 250 -button middle; mouse -release 600 250 -button middle"));
    EXPECT_NEAR(attr("cam1Shape.filmTranslateH"), 0.4 - 100.0 / 1000 * 2 / s0, 1e-12);
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam1Shape ");
}

// The Escape key reaches a tool's abortAction from host 2015 on.
constexpr bool kAbortReachesTool = MAYA_API_VERSION >= 201500;

// The full resets (ctrl+MMB click, Enter, abort) bring back the neutral film back with every
// attribute; the shift+MMB click resets the roll attributes only. Before 2015 the abort key
// leaves the camera as it is.
TEST_F(LensPeekTest, ResetsWriteEveryFilmBackAttribute) {
    struct Case {
        const char* commands;
        bool full;
        bool reaches = true;
    };
    const Case cases[] = {
        {"mouse -press 300 200 -button middle -ctrl; mouse -release 300 200 -button middle -ctrl",
         true},
        {"toolKey -enter", true},
        {"toolKey -abort", true, kAbortReachesTool},
        {"mouse -press 300 200 -button middle -shift;"
         "mouse -release 300 200 -button middle -shift",
         false}};
    const std::pair<const char*, double> changed[] = {
        {"postScale", 2},       {"filmTranslateH", 0.3},      {"filmTranslateV", -0.2},
        {"filmRollValue", 0.5}, {"horizontalRollPivot", 0.1}, {"verticalRollPivot", -0.1},
        {"filmRollOrder", 1}};
    for (const Case& c : cases) {
        for (auto [name, value] : changed)
            setAttr(std::string("cam1Shape.") + name, value);
        ASSERT_OK(run(c.commands));
        for (auto [name, value] : changed) {
            bool roll = std::string(name).find("Roll") != std::string::npos;
            double neutral = std::string(name) == "postScale" ? 1.0 : 0.0;
            double expected = !c.reaches ? value : c.full || roll ? neutral : value;
            EXPECT_NEAR(attr(std::string("cam1Shape.") + name), expected, 1e-12)
                << c.commands << ": " << name;
        }
    }
}

TEST_F(LensPeekTest, EnterResetsTheActiveViewsCameraAndUnlistsIt) {
    ASSERT_OK(run("camera -name cam2"));
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("view -camera cam2 -size 1000 500"));
    gesture("middle", 400, 250, 700, 250);
    ASSERT_OK(run("view -camera cam1"));
    ASSERT_OK(run("toolKey -enter"));
    EXPECT_EQ(attr("cam1Shape.postScale"), 1.0);
    EXPECT_NE(attr("cam2Shape.filmTranslateH"), 0.0);
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam2Shape ");
    ASSERT_OK(run("view -camera cam2; toolKey -abort"));
    EXPECT_EQ(attr("cam2Shape.filmTranslateH") == 0.0, kAbortReachesTool);
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(),
              kAbortReachesTool ? "" : "cam2Shape ");
}

TEST_F(LensPeekTest, DragsKeepTheViewOfThePress) {
    ASSERT_OK(run("camera -name cam2"));
    ASSERT_OK(run("mouse -press 400 250 -button left; view -camera cam2 -size 100 100;"
                  "mouse -drag 700 250 -button left; mouse -release 700 250 -button left"));
    EXPECT_NEAR(attr("cam1Shape.postScale"), 1.6, 1e-12);
    EXPECT_EQ(attr("cam2Shape.postScale"), 1.0);
}

// The right button belongs to the host's menus: no press, drag or release of it reaches the tool.
TEST_F(LensPeekTest, RightButtonDoesNotReachTheTool) {
    int before = refreshes();
    MCursor shown = cursor();
    for (const char* flags : {"", " -shift", " -ctrl"}) {
        std::string with = std::string(" -button right") + flags;
        ASSERT_OK(run("mouse -press 400 250" + with + "; mouse -drag 700 250" + with +
                      "; mouse -release 700 250" + with));
        EXPECT_EQ(attr("cam1Shape.postScale"), 1.0) << flags;
        EXPECT_EQ(attr("cam1Shape.filmRollValue"), 0.0) << flags;
        EXPECT_EQ(refreshes(), before) << flags;
        EXPECT_EQ(cursor(), shown) << flags;
        EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "") << flags;
    }
}

// The camera of the last gesture lives on in the context; a gesture or the Enter key in a view
// whose camera is gone must not act on it.
TEST_F(LensPeekTest, ViewWithoutCameraTouchesNoCamera) {
    struct Case {
        const char* action;
        const char* press; // run first: the camera read fails
        const char* rest;
    };
    const Case cases[] = {{"drag", "mouse -press 400 250 -button left",
                           "mouse -drag 700 250 -button left; mouse -release 700 250 -button left"},
                          {"enter", nullptr, "toolKey -enter"},
                          {"abort", nullptr, "toolKey -abort"}};
    ASSERT_OK(run("camera -name cam2"));
    for (const Case& c : cases) {
        std::string gone = std::string("gone_") + c.action;
        ASSERT_OK(run("camera -name " + gone + "; view -camera cam2 -size 1000 500"));
        setAttr("cam2Shape.postScale", 1);
        gesture("left", 400, 250, 700, 250); // cam2 zoomed to 1.6 and listed
        ASSERT_OK(run("view -camera " + gone + " -size 1000 500; delete " + gone));
        if (c.press) {
            // The press handler fails; the host does not report that to the script.
            EXPECT_OK(run(c.press)) << c.action;
            EXPECT_TRUE(errors().empty()) << outputText();
            EXPECT_EQ(cursor(), zoomCursor()) << c.action;
        }
        ASSERT_OK(run(c.rest));
        EXPECT_NEAR(attr("cam2Shape.postScale"), 1.6, 1e-12) << c.action;
        EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam2Shape ") << c.action;
    }
}

} // namespace
