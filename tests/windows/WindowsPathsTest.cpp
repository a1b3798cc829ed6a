// Windows behaviour of the real plug-ins in the stand-in host, under Wine or Windows: drive
// letters and backslashes in the paths given to commands, rescue trees holding read-only files,
// the Kestrix package in a folder whose name is not ASCII.
#include "HostFixture.h"

#include <windows.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The path with Windows separators, as a user types it.
std::string backslashed(const fs::path& p) {
    std::string s = p.generic_string();
    for (auto& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

class WindowsPathsTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        loadPlugin("motionArk");
        root = tempDir() / "backup";
        fs::create_directories(root);
    }
    fs::path root;
};

TEST_F(WindowsPathsTest, SceneOnADriveGivenWithBackslashesNamesItsFolderWithTheDrive) {
    // The test's own folder is on a drive ("C:/users/.../Temp/..."): the scene is saved there,
    // its path typed with backslashes.
    fs::path scenes = tempDir() / "ws" / "scenes";
    fs::create_directories(scenes);
    ASSERT_OK(run("motionArk -rootDirectory " + quote(root.generic_string() + "/") + ";"));
    ASSERT_OK(run("motionArk -e -enable true;"));
    ASSERT_OK(run("file -rename " + quote(backslashed(scenes / "shot01.ma")) + ";"));
    ASSERT_OK(run("file -save;"));
    std::string folder = scenes.generic_string();
    ASSERT_GE(folder.size(), 3u);
    ASSERT_EQ(folder[1], ':');
    std::string name = "shot01{ma}" + folder.substr(0, 1) + "$";
    for (char c : folder.substr(2))
        name += c == '/' ? '%' : c;
    std::string point = eval("motionArk -q -newRescuePoint;").asString();
    EXPECT_NE(point.find(name + "/0000"), std::string::npos) << point << " " << name;
}

// A rescue tree whose files carry the read-only mark is removed whole.
TEST_F(WindowsPathsTest, RemovalTakesARescueTreeWithReadOnlyFiles) {
    fs::path scene = root / "shot01{ma}C$%ws%scenes";
    fs::path point = scene / "00001";
    fs::create_directories(point);
    writeFile(point / "ball_translateX.anic", "DELETED");
    ASSERT_TRUE(SetFileAttributesW((point / "ball_translateX.anic").wstring().c_str(),
                                   FILE_ATTRIBUTE_READONLY));
    ASSERT_OK(run("useRescue -Directory " + quote(root.generic_string() + "/") + ";"));
    EXPECT_EQ(eval("useRescue -removeDirectory " + quote(scene) + ";").asInt(), 1) << outputText();
    EXPECT_FALSE(fs::exists(scene));
    EXPECT_TRUE(fs::exists(root));
}

TEST_F(WindowsPathsTest, KestrixLoadsItsPackageFromAFolderNamedOutsideAscii) {
    // "päckage ü" in UTF-8: the package path goes to the file system as UTF-8.
    fs::path folder = tempDir() / fs::path(u8"p\u00e4ckage \u00fc");
    fs::create_directories(folder);
    std::string module = std::string("Kestrix") + HOST_PLUGIN_SUFFIX + HOST_PLUGIN_EXTENSION;
    fs::copy_file(fs::path(PLUGIN_DIR) / module, folder / module);
    fs::copy_file(fs::path(PLUGIN_DIR) / "Kestrix_Data.bin", folder / "Kestrix_Data.bin");
    std::u8string path = (folder / module).generic_u8string();
    ASSERT_OK(host().loadPlugin(std::string(path.begin(), path.end())));
    for (const auto& e : errors())
        EXPECT_EQ(e.find("Kestrix_Data.bin"), std::string::npos) << e;
    // The loader's folder: the plug-in's own.
    EXPECT_NE(eval("Kestrix -q -loadDirectory;").asString().find("ckage "), std::string::npos);
}

} // namespace
