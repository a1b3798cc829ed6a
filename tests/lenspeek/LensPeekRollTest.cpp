// Rolling the film back: the shift drag around the view centre, its snapping, and the
// angle's guards for vectors without length or parallel ones.
#include "LensPeekFixture.h"
#include "lensPeekContext.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926; // the tool's own pi for degree conversions

double degrees(double radians) {
    return radians / kPi * 180.0;
}

// A shift drag straight out from the view centre turns by no angle, so the drag writes the
// roll of the press, snapped while snapping is on.
TEST_F(LensPeekTest, RollSnapsNear90And45DegreeSteps) {
    const std::pair<double, double> cases[] = {
        {3, 0},   {87, 90}, {-87, -90}, {42, 45},   {48, 45},     {130, 135}, {176, 180},
        {20, 20}, {-3, 0},  {-48, -45}, {95, 90},   {-130, -135}, {450, 450}, {5, 0},
        {85, 90}, {40, 45}, {-50, -45}, {5.5, 5.5}, {84.5, 84.5}};
    for (bool snap : {true, false}) {
        ASSERT_OK(run("lensPeekToolContext -e -sp " + std::string(snap ? "on " : "off ") + tool));
        for (auto [in, out] : cases) {
            setRoll(in / 180.0 * kPi);
            gesture("left", 600, 250, 700, 250, "-shift");
            EXPECT_NEAR(degrees(roll()), snap ? out : in, 1e-9)
                << in << (snap ? " snapped" : " not snapped");
        }
    }
}

TEST(LensPeekSnap, AngleIsAlwaysANumber) {
    double angle = 0;
    EXPECT_FALSE(lensPeekContext::rollAngle(0, 0, 10, 5, angle));
    EXPECT_FALSE(lensPeekContext::rollAngle(10, 5, 0, 0, angle));
    // Parallel and opposite vectors whose rounded cosine ratio leaves [-1, 1].
    for (int k = 1; k < 400; ++k) {
        double ax = 0.1 * k, ay = 0.3 * k;
        ASSERT_TRUE(lensPeekContext::rollAngle(ax, ay, ax * 3, ay * 3, angle));
        ASSERT_TRUE(std::isfinite(angle)) << k;
        EXPECT_NEAR(angle, 0.0, 1e-6);
        ASSERT_TRUE(lensPeekContext::rollAngle(ax, ay, -ax * 7, -ay * 7, angle));
        EXPECT_NEAR(std::fabs(angle), M_PI, 1e-6);
    }
    // Counter-clockwise on screen (y down) rolls negative.
    ASSERT_TRUE(lensPeekContext::rollAngle(100, 0, 0, 100, angle));
    EXPECT_NEAR(angle, -M_PI / 2, 1e-12);
}

TEST_F(LensPeekTest, ShiftDragRollsAroundTheViewCentreWithSnapping) {
    setAttr("cam1Shape.filmRollOrder", 1);
    // From right of the centre (500, 250) to below it: a quarter turn, snapped to -90.
    gesture("left", 610, 250, 500, 352, "-shift");
    EXPECT_NEAR(degrees(roll()), -90.0, 1e-9);
    EXPECT_EQ(attr("cam1Shape.filmRollOrder"), 0.0);
    EXPECT_EQ(cursor(), zoomCursor()); // the release's cursor
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam1Shape ");
}

TEST_F(LensPeekTest, RollWithoutSnappingKeepsTheExactAngle) {
    ASSERT_OK(run("lensPeekToolContext -e -sp false " + tool));
    EXPECT_EQ(eval("lensPeekToolContext -q -sp " + tool).asInt(), 0);
    setRoll(0.25);
    ASSERT_OK(run("mouse -press 600 250 -button left -shift; mouse -drag 500 350 -button left "
                  "-shift"));
    EXPECT_EQ(cursor(), rotateCursor());
    EXPECT_NEAR(roll(), 0.25 - M_PI / 2, 1e-12);
}

TEST_F(LensPeekTest, RollAtTheViewCentreLeavesTheRoll) {
    setRoll(0.5);
    gesture("left", 500, 250, 600, 300, "-shift");
    gesture("left", 600, 300, 500, 250, "-shift");
    EXPECT_NEAR(roll(), 0.5, 1e-12);
}

TEST_F(LensPeekTest, ShiftMiddlePressResetsTheRollButTheDragRollsFromBefore) {
    ASSERT_OK(run("lensPeekToolContext -e -sp off " + tool));
    setRoll(0.5);
    setAttr("cam1Shape.horizontalRollPivot", 0.2);
    setAttr("cam1Shape.postScale", 2);
    ASSERT_OK(run("mouse -press 600 250 -button middle -shift"));
    EXPECT_EQ(roll(), 0.0);
    EXPECT_EQ(attr("cam1Shape.horizontalRollPivot"), 0.0);
    EXPECT_EQ(attr("cam1Shape.postScale"), 2.0);
    ASSERT_OK(run("mouse -drag 500 350 -button middle -shift"));
    EXPECT_NEAR(roll(), 0.5 - M_PI / 2, 1e-12);
}

} // namespace
