#include "LensPeekFixture.h"

#include <MGlobal.h>

#include <sstream>

void LensPeekTest::SetUp() {
    HostFixture::SetUp();
    loadPlugin("lensPeek");
    ASSERT_OK(run("camera -name cam1; view -camera cam1 -size 1000 500;"));
    tool = eval("lensPeekToolContext").asString();
    ASSERT_OK(run("setToolTo " + tool));
}

double LensPeekTest::attr(const std::string& plug) {
    return eval("getAttr " + plug).asFloat();
}

void LensPeekTest::setAttr(const std::string& plug, double value) {
    std::ostringstream text;
    text.precision(17);
    text << "setAttr " << plug << " " << value;
    ASSERT_OK(run(text.str()));
}

void LensPeekTest::gesture(const std::string& button, int x0, int y0, int x1, int y1,
                           const std::string& flags) {
    auto at = [&](int x, int y) {
        return std::to_string(x) + " " + std::to_string(y) + " -button " + button + " " + flags +
               ";";
    };
    ASSERT_OK(run("mouse -press " + at(x0, y0) + "mouse -drag " + at(x1, y1) + "mouse -release " +
                  at(x1, y1)));
}

std::size_t LensPeekTest::sceneCallbacks(MSceneMessage::Message message) {
    return host().callbacks().idsFor(hostsim::sceneTopic(message)).size();
}

void LensPeekTest::saveAs(const std::string& name) {
    ASSERT_OK(run("sysFile -md " + quote(tempDir() / "scenes") + "; file -rename " +
                  quote(tempDir() / "scenes" / name) + "; file -save;"));
}

bool LensPeekTest::hostCursors() {
    return MGlobal::mayaVersion().asInt() >= 2011;
}

MCursor LensPeekTest::zoomCursor() {
    return hostCursors() ? MCursor::doubleCrossHairCursor : MCursor(MString("zoom.cur"));
}
MCursor LensPeekTest::zoomInCursor() {
    return hostCursors() ? MCursor::doubleCrossHairCursor : MCursor(MString("zoomIn.cur"));
}
MCursor LensPeekTest::zoomOutCursor() {
    return hostCursors() ? MCursor::doubleCrossHairCursor : MCursor(MString("zoomOut.cur"));
}
MCursor LensPeekTest::panCursor() {
    return hostCursors() ? MCursor::handCursor : MCursor(MString("hand.cur"));
}
MCursor LensPeekTest::rotateCursor() {
    return hostCursors() ? MCursor::handCursor : MCursor(MString("rotate.cur"));
}
