/*
 * Sets up each Kestrix test: SetUp copies the built module into the test's plug-in folder, points
 * the temporary-folder variable at the test's own folder and defines the UI refresh procedure, and
 * TearDown puts the variable back before the host fixture's own teardown. Packages are written
 * beside the copy, either through the package writer or as a raw zip that is then run through the
 * package scramble. Error lines are rebuilt in the plug-in's format for comparison.
 */
#include "KestrixFixture.h"
#include "TestEnvironment.h"

#include "FileUtils.h"
#include "PackageCodec.h"
#include "PackageWriter.h"
#include "ZipArchive.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {
// The module's file name is built from the plug-in suffix and extension that the build defines.
const std::string moduleName = std::string("Kestrix") + HOST_PLUGIN_SUFFIX + HOST_PLUGIN_EXTENSION;
}

void KestrixFixture::SetUp() {
    HostFixture::SetUp();
    fs::create_directories(pluginFolder());
    fs::create_directories(scriptTempFolder());
    // The copy sits in the test's plug-in folder, where the packages are written beside it.
    fs::copy_file(fs::path(PLUGIN_DIR) / moduleName, pluginFolder() / moduleName);
    const char* old = std::getenv(kTemporaryFolderVariable);
    // Whether the variable existed decides in TearDown between restoring the old value and
    // removing it.
    hadTmpDir_ = old != nullptr;
    savedTmpDir_ = old ? old : "";
    setEnvironment(kTemporaryFolderVariable, scriptTempFolder());
    // The suite's UI refresh procedure, which the plug-in runs after loading.
    ASSERT_OK(run("global proc Kestrix_refreshKestrixUI() {}"));
}

void KestrixFixture::TearDown() {
    if (hadTmpDir_)
        setEnvironment(kTemporaryFolderVariable, savedTmpDir_);
    else
        unsetEnvironment(kTemporaryFolderVariable);
    // The base fixture is torn down last, once the variable is back.
    HostFixture::TearDown();
}

void KestrixFixture::writePackage(const ScriptList& scripts) {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> list;
    for (const auto& [name, text] : scripts)
        list.emplace_back(name, std::vector<unsigned char>(text.begin(), text.end()));
    std::string detail;
    ASSERT_TRUE(::writePackage(list, packagePath().generic_string(), detail)) << detail;
}

void KestrixFixture::writeRawPackage(const ScriptList& entries) {
    ZipArchive archive;
    std::string detail;
    std::string path = packagePath().generic_string();
    ASSERT_TRUE(archive.openForWriting(path, detail)) << detail;
    for (const auto& [name, bytes] : entries)
        ASSERT_TRUE(archive.addEntryBytes(
            name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), detail))
            << detail;
    ASSERT_TRUE(archive.close(detail)) << detail;
    std::string data = readFile(path);
    // The package scramble is its own inverse, so applying it to the plain archive yields the
    // stored form, while the entry bytes stay exactly as given.
    descramblePackage(reinterpret_cast<unsigned char*>(data.data()), data.size());
    writeFile(path, data);
}

MStatus KestrixFixture::loadCopy() {
    // The copy is loaded by its full path, not by the module's name.
    return host().loadPlugin((pluginFolder() / moduleName).generic_string());
}

std::vector<std::string> KestrixFixture::tempLeftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(scriptTempFolder()))
        names.push_back(e.path().filename().generic_string());
    return names;
}

std::string KestrixFixture::errorLine(const std::string& message, unsigned line) {
    // Builds the same text as commandErrorText, with the source fixed to ".\\KestrixCmd".
    return "[Kestrix] " + message + "  @ [File: .\\KestrixCmd Line:" + std::to_string(line) + "]";
}
