/*
 * Gives each test a host with the builtins installed, the plug-in folders set and a fresh
 * workspace folder, resets the host before and after each test, and wraps script runs, plug-in
 * loading and output reading in gtest checks.
 */
#include "HostFixture.h"

#include <hostsim/builtins/Builtins.h>
#include <hostsim/dg/Scene.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

void HostFixture::SetUp() {
    std::random_device rd;
    // The folder name is built from two random_device draws, so separate test runs do not share a
    // workspace.
    temp_ =
        fs::temp_directory_path() / ("hostsim-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(temp_);
    hostsim::installBuiltins(host());
    host().setPluginPath({PLUGIN_DIR, std::string(TEST_PLUGIN_DIR)});
    host().setWorkspace(temp_.generic_string());
    host().reset();
}

void HostFixture::TearDown() {
    host().reset();
    std::error_code ec;
    // The error_code overload stops a folder that cannot be removed from throwing out of TearDown.
    fs::remove_all(temp_, ec);
}

MStatus HostFixture::run(const std::string& text) {
    return host().execute(text);
}

hostsim::Value HostFixture::eval(const std::string& text) {
    hostsim::Value v;
    MStatus s = host().execute(text, &v);
    // Uses EXPECT rather than ASSERT, so the value is still returned and the test goes on after a
    // failed script.
    EXPECT_TRUE(static_cast<bool>(s)) << "script failed: " << text << "\n" << outputText();
    return v;
}

MStatus HostFixture::runInteractive(const std::string& text) {
    return host().executeInteractive(text);
}

void HostFixture::loadPlugin(const std::string& name) {
    MStatus s = host().loadPlugin(name);
    // A failed ASSERT returns only from this helper; the calling test keeps running unless it
    // checks HasFatalFailure.
    ASSERT_TRUE(static_cast<bool>(s)) << "loading " << name << " failed:\n" << outputText();
}

void HostFixture::unloadPlugin(const std::string& name) {
    MStatus s = host().unloadPlugin(name);
    ASSERT_TRUE(static_cast<bool>(s)) << "unloading " << name << " failed:\n" << outputText();
}

std::vector<std::string> HostFixture::lines(hostsim::OutputKind kind) const {
    std::vector<std::string> r;
    for (const auto& l : hostsim::Host::instance().output().lines())
        if (l.kind == kind)
            r.push_back(l.text);
    return r;
}

std::string HostFixture::quote(const std::string& text) {
    return hostsim::quoteText(text);
}

std::string HostFixture::readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void HostFixture::writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
