/*
 * Implements the camera-tool fixture's helpers by sending host commands through run and eval and
 * by querying the simulated host's callback registry and views. Plug values go through getAttr and
 * setAttr text, with the film roll turned between the camera's radians and the user's degrees.
 * fileCursor decodes a monochrome cursor file on its own, so a test can compare the plug-in's
 * cursor against an expected one. The five cursor accessors choose, by host version, between the
 * host's built-in cursors and those decoded from files. SetUp has to run first, since the context
 * helpers look up the name it stores in tool.
 */
#include "LensPeekFixture.h"

#include <MGlobal.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

void LensPeekTest::SetUp() {
    HostFixture::SetUp();
    loadPlugin("lensPeek");
    // ASSERT_OK in a void function returns on failure, so a failing step skips the tool setup
    // below it.
    ASSERT_OK(run("camera -name cam1; view -camera cam1 -size 1000 500;"));
    // The context command returns the new context's name, which setToolTo then makes the active
    // tool.
    tool = eval("lensPeekToolContext").asString();
    ASSERT_OK(run("setToolTo " + tool));
}

double LensPeekTest::attr(const std::string& plug) {
    return eval("getAttr " + plug).asFloat();
}

double LensPeekTest::roll() {
    // The camera holds degrees as the user's angle unit, so 90 read back gives pi / 2.
    return attr("cam1Shape.filmRollValue") * M_PI / 180.0;
}

void LensPeekTest::setRoll(double radians) {
    setAttr("cam1Shape.filmRollValue", radians * 180.0 / M_PI);
}

void LensPeekTest::setAttr(const std::string& plug, double value) {
    std::ostringstream text;
    // Seventeen significant digits let every double survive the trip through command text
    // unchanged.
    text.precision(17);
    text << "setAttr " << plug << " " << value;
    ASSERT_OK(run(text.str()));
}

void LensPeekTest::gesture(const std::string& button, int x0, int y0, int x1, int y1,
                           const std::string& flags) {
    // For example, at(10, 20) with button "1" and no flags gives "10 20 -button 1 ;", and each of
    // the three mouse commands takes one such tail.
    auto at = [&](int x, int y) {
        return std::to_string(x) + " " + std::to_string(y) + " -button " + button + " " + flags +
               ";";
    };
    ASSERT_OK(run("mouse -press " + at(x0, y0) + "mouse -drag " + at(x1, y1) + "mouse -release " +
                  at(x1, y1)));
}

std::size_t LensPeekTest::sceneCallbacks(MSceneMessage::Message message) {
    // Counts the callback ids registered on the topic this message maps to.
    return host().callbacks().idsFor(hostsim::sceneTopic(message)).size();
}

void LensPeekTest::saveAs(const std::string& name) {
    // Creates the scenes folder, renames the open scene into it and saves it there.
    ASSERT_OK(run("sysFile -md " + quote(tempDir() / "scenes") + "; file -rename " +
                  quote(tempDir() / "scenes" / name) + "; file -save;"));
}

bool LensPeekTest::hostCursors() {
    return MGlobal::mayaVersion().asInt() >= 2011;
}

MCursor LensPeekTest::fileCursor(const std::string& name) {
    std::ifstream in(std::filesystem::path(PLUGIN_DIR) / name, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // A file shorter than the 22 bytes read below fails the test and returns the default cursor
    // instead of reading past the end.
    EXPECT_GE(d.size(), 22u) << name;
    if (d.size() < 22)
        return MCursor::defaultCursor;
    int w = d[6], h = d[7];
    // The image offset is a little-endian 32-bit value.
    std::size_t image = d[18] | d[19] << 8 | d[20] << 16 | d[21] << 24;
    // Past the image's 40-byte header and two 4-byte palette entries lies the colour plane; rows
    // pad to 32 bits, so a 16-pixel row takes 4 bytes and each 16 x 16 plane takes 64.
    std::size_t colours = image + 40 + 8, stride = (w + 31) / 32 * 4;
    std::size_t transparency = colours + stride * h;
    EXPECT_LE(transparency + stride * h, d.size()) << name;
    if (transparency + stride * h > d.size())
        return MCursor::defaultCursor;
    // Pixel (x, y) of a 1-bit bottom-up bitmap.
    auto pixel = [&](std::size_t at, int x, int y) {
        return (d[at + (h - 1 - y) * stride + x / 8] & (0x80 >> (x % 8))) != 0;
    };
    // True when palette entry 0 is darker than entry 1, so the comparison below marks black pixels
    // in bits whichever palette order the file uses.
    bool blackIsZero = d[image + 40] + d[image + 41] + d[image + 42] <
                       d[image + 44] + d[image + 45] + d[image + 46];
    // The output rows are top-down and (w + 7) / 8 bytes wide, with the lowest bit first, while
    // the file's rows run bottom-up with the highest bit first.
    std::vector<unsigned char> bits((w + 7) / 8 * h), mask(bits.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A set transparency bit leaves the pixel clear in both mask and bits.
            if (pixel(transparency, x, y))
                continue;
            std::size_t at = y * ((w + 7) / 8) + x / 8;
            mask[at] |= 1 << (x % 8);
            if (pixel(colours, x, y) != blackIsZero)
                bits[at] |= 1 << (x % 8);
        }
    return MCursor(w, h, d[10] | d[11] << 8, d[12] | d[13] << 8, bits.data(), mask.data());
}

MCursor LensPeekTest::zoomCursor() {
    return hostCursors() ? MCursor::doubleCrossHairCursor : fileCursor("zoom.cur");
}
MCursor LensPeekTest::zoomInCursor() {
    return hostCursors() ? MCursor::doubleCrossHairCursor : fileCursor("zoomIn.cur");
}
MCursor LensPeekTest::zoomOutCursor() {
    return hostCursors() ? MCursor::doubleCrossHairCursor : fileCursor("zoomOut.cur");
}
MCursor LensPeekTest::panCursor() {
    return hostCursors() ? MCursor::handCursor : fileCursor("hand.cur");
}
MCursor LensPeekTest::rotateCursor() {
    return hostCursors() ? MCursor::handCursor : fileCursor("rotate.cur");
}
