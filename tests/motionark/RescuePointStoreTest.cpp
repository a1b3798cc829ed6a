// The rescue-point store: scene folder names, point numbers, date numbers and texts, and the
// name helpers.
#include "FileTimes.h"
#include "HostFixture.h"

#include "fileUtilities.h"
#include "motionArkSession.h"
#include "platformFiles.h"

namespace fs = std::filesystem;

class RescuePointStoreTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        root = tempDir() / "backup";
        motionArkSession::begin();
        session().backupRoot = (root.generic_string() + "/").c_str();
    }
    void TearDown() override {
        motionArkSession::end();
        HostFixture::TearDown();
    }
    rescuePointStore& store() { return session().rescueStore; }
    void makePoints(const std::string& scene, std::initializer_list<const char*> names) {
        for (const char* n : names)
            fs::create_directories(root / scene / n);
    }
    fs::path root;
};

TEST_F(RescuePointStoreTest, SceneFolderNameFromCurrentFile) {
    struct Case {
        const char* file;
        const char* type;
        const char* folder;
        bool untitled;
    };
    const Case cases[] = {
        {"D:/projects/shotA/scenes/shot010.ma", "mayaAscii", "shot010{ma}D$%projects%shotA%scenes",
         false},
        {"D:/projects/shotA/scenes/shot010.mb", "mayaBinary", "shot010{mb}D$%projects%shotA%scenes",
         false},
        {"C:/work/scenes/untitled", "mayaBinary", "untitled{mb}C$%work%scenes", true},
        {"/home/anim/scenes/walk.ma", "mayaAscii", "walk{ma}home%anim%scenes", false},
        // The form the host gives on Windows: "/" separators after a drive letter.
        {"C:/ws/scenes/shot01.ma", "mayaAscii", "shot01{ma}C$%ws%scenes", false},
        {"c:/ws/untitled", "mayaBinary", "untitled{mb}c$%ws", true},
#if defined(_WIN32)
        // "\\" separates folders there as "/" does, and is never left inside the name.
        {"C:\\ws\\scenes\\shot01.ma", "mayaAscii", "shot01{ma}C$%ws%scenes", false},
        {"/home/anim\\cuts/walk.mb", "mayaBinary", "walk{mb}home%anim%cuts", false},
#else
        // A "\\" is a character of a folder name here.
        {"/home/anim\\cuts/walk.mb", "mayaBinary", "walk{mb}home%anim\\cuts", false},
#endif
    };
    for (const Case& c : cases) {
        host().setCurrentFile(c.file);
        host().setFileType(c.type);
        EXPECT_OK(store().updateSceneFolder(false));
        EXPECT_EQ(store().sceneFolderName(), c.folder) << c.file;
        EXPECT_EQ(store().isUntitled(), c.untitled) << c.file;
        EXPECT_EQ(store().currentPointFolder(), MString(c.folder) + "/00001") << c.file;
        EXPECT_EQ(store().currentFile(), c.file);
    }
    EXPECT_TRUE(fs::is_directory(root)); // the root is made on the way
}

TEST_F(RescuePointStoreTest, UnusableSceneFileNamesFail) {
    host().setCurrentFile("D:/scenes/before.ma");
    ASSERT_OK(store().updateSceneFolder(false));
    const MString before = store().sceneFolderName();
    for (const char* file : {
             "D:/scenes/a.m", "D:/abc",
#if !defined(_WIN32)
                 "C:\\ws\\scenes\\shot01.ma", // one file name, no folder
#endif
                 "D:\\abc"
         }) {
        host().setCurrentFile(file);
        EXPECT_FALSE(store().updateSceneFolder(false)) << file;
        EXPECT_EQ(store().sceneFolderName(), before) << file;
    }
}

TEST_F(RescuePointStoreTest, PointNumbers) {
    const std::string scene = "shot010{ma}D$%projects%shotA%scenes";
    host().setCurrentFile("D:/projects/shotA/scenes/shot010.ma");
    host().setFileType("mayaAscii");
    // No point yet: the first, whatever newPoint says.
    EXPECT_OK(store().updateSceneFolder(true));
    EXPECT_EQ(store().pointNumber(), "00001");

    makePoints(scene, {"00001", "00002", "00003", "notes"});
    writeFile(root / scene / "00009", "a file, not a point folder");
    EXPECT_OK(store().updateSceneFolder(false)); // load continues the newest point
    EXPECT_EQ(store().currentPointFolder(), MString(scene.c_str()) + "/00003");
    EXPECT_OK(store().updateSceneFolder(true)); // a scene event starts a new one
    EXPECT_EQ(store().pointNumber(), "00004");

    makePoints(scene, {"99999"});
    EXPECT_OK(store().nextRescuePoint(true));
    EXPECT_EQ(store().pointNumber(), "100000");

    // Numbers past any machine integer keep all their digits, and a new point is above them.
    makePoints(scene, {"4294967296", "20240101120000"});
    EXPECT_OK(store().nextRescuePoint(true));
    EXPECT_EQ(store().pointNumber(), "20240101120001");
    makePoints(scene, {"99999999999999999999999999"});
    EXPECT_OK(store().nextRescuePoint(true));
    EXPECT_EQ(store().pointNumber(), "100000000000000000000000000");
    EXPECT_OK(store().nextRescuePoint(false)); // load continues the newest, made just now
    EXPECT_EQ(store().pointNumber(), "100000000000000000000000000");

    // An unsaved scene always starts a new point.
    host().setCurrentFile("D:/projects/shotA/scenes/untitled");
    makePoints("untitled{ma}D$%projects%shotA%scenes", {"00001", "00003"});
    EXPECT_OK(store().updateSceneFolder(false));
    EXPECT_EQ(store().pointNumber(), "00004");

    // A new scene is of the host's default type, binary.
    ASSERT_OK(run("file -new"));
    EXPECT_OK(store().updateSceneFolder(false));
    EXPECT_EQ(std::string(store().sceneFolderName().asChar()).rfind("untitled{mb}", 0), 0u)
        << store().sceneFolderName().asChar();

    // Only non-numeric folders or 00000: the first point.
    host().setCurrentFile("D:/x/other.ma");
    makePoints("other{ma}D$%x", {"00000", "abc"});
    EXPECT_OK(store().updateSceneFolder(true));
    EXPECT_EQ(store().pointNumber(), "00001");
}

TEST_F(RescuePointStoreTest, NewPointIsMadeAtOnceAndNeverOneThatExists) {
    const std::string scene = "shot{ma}D$%x";
    host().setCurrentFile("D:/x/shot.ma");
    makePoints(scene, {"00001", "00002"});
    writeFile(root / scene / "00003", "a file where the next point would go");
    fs::create_directory_symlink(root / "elsewhere", root / scene / "00004"); // dangling
    EXPECT_OK(store().updateSceneFolder(true));
    EXPECT_EQ(store().currentPointFolder(), MString(scene.c_str()) + "/00005");
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / scene / "00005")));
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
    // Load continues the newest point, which is there already.
    EXPECT_OK(store().updateSceneFolder(false));
    EXPECT_EQ(store().pointNumber(), "00005");
}

TEST_F(RescuePointStoreTest, SceneFolderThatCannotBeListedGivesNoPointNumber) {
    const std::string scene = "shot{ma}D$%x";
    const fs::path sceneDir = root / scene;
    host().setCurrentFile("D:/x/shot.ma");
    makePoints(scene, {"00001", "00002", "00003"});
    writeFile(sceneDir / "00001" / "a.anic", "first");
    ASSERT_OK(store().updateSceneFolder(false));
    ASSERT_EQ(store().pointNumber(), "00003");
    // The folder cannot be listed (a link to itself stands in its place).
    fs::rename(sceneDir, root / "aside");
    fs::create_directory_symlink(sceneDir, sceneDir);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store().updateSceneFolder(true));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store().currentPointFolder(), MString(scene.c_str()) + "/00003"); // the point in use
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].rfind("[MotionArk] Error on listing the rescue points, no new point is "
                                "taken: " +
                                    sceneDir.generic_string() + "/ (",
                                0),
              0u)
        << errors()[0];
    // Another scene's point number is not taken over: no point is known until it can be listed.
    host().setCurrentFile("D:/y/other.ma");
    ASSERT_OK(store().updateSceneFolder(false));
    host().setCurrentFile("D:/x/shot.ma");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store().updateSceneFolder(true));
    EXPECT_FALSE(store().ensurePoint());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store().pointNumber(), "");
    EXPECT_EQ(store().currentPointFolder(), "");
    // Listed again: a new point above the earlier ones, which keep their files.
    fs::remove(sceneDir);
    fs::rename(root / "aside", sceneDir);
    EXPECT_TRUE(store().ensurePoint());
    EXPECT_EQ(store().currentPointFolder(), MString(scene.c_str()) + "/00004");
    EXPECT_EQ(readFile(sceneDir / "00001" / "a.anic"), "first");
}

TEST_F(RescuePointStoreTest, EmptyRootFailsButRebuildsPointFolder) {
    // Point 00042 of another scene is in use when the root is emptied.
    makePoints("other{ma}D$%x", {"00042"});
    host().setCurrentFile("D:/x/other.ma");
    ASSERT_OK(store().updateSceneFolder(false));
    ASSERT_EQ(store().pointNumber(), "00042");
    session().backupRoot = "";
    host().setCurrentFile("D:/projects/shot.ma");
    EXPECT_FALSE(store().updateSceneFolder(true));
    EXPECT_EQ(store().currentPointFolder(), "shot{ma}D$%projects/00042");
}

TEST_F(RescuePointStoreTest, DateNumberAndTexts) {
    fs::path file = tempDir() / "scene.ma";
    writeFile(file, "x");
    setLocalWriteTime(file, 2017, 2, 3, 9, 5, 7);
    EXPECT_DOUBLE_EQ(fileDateNumber(file.generic_string().c_str()), 20170203.090507);
    MIntArray parts = fileTimeParts(file.generic_string().c_str());
    EXPECT_EQ(hostsim::toStd(parts), (std::vector<int>{2017, 2, 3, 9, 5, 7}));
    EXPECT_EQ(fileDateNumber((tempDir() / "missing").generic_string().c_str()), 0);
    fs::path folder = tempDir() / "00003";
    fs::create_directories(folder / "inner");
    setLocalWriteTime(folder, 2016, 12, 31, 23, 59, 59); // a folder gives its own date
    EXPECT_DOUBLE_EQ(fileDateNumber(folder.generic_string().c_str()), 20161231.235959);
    EXPECT_EQ(fileTimeParts((tempDir() / "missing").generic_string().c_str()).length(), 0u);

    host().setCurrentFile(file.generic_string());
    EXPECT_DOUBLE_EQ(store().sceneFileDate(), 20170203.090507);
    EXPECT_EQ(store().currentDateText(), "09:05:07  02/03/2017");
    host().setCurrentFile((tempDir() / "untitled").generic_string());
    EXPECT_EQ(store().sceneFileDate(), 0);
    EXPECT_EQ(store().currentDateText(), "09:05:07  02/03/2017");
}

TEST(DateToDisplay, EveryDateReadsInFullForm) {
    struct Case {
        double date;
        const char* text;
    };
    const Case cases[] = {
        {20170203.090507, "09:05:07  02/03/2017"},
        {20161231.235959, "23:59:59  12/31/2016"},
        {20170203.0905, "09:05:00  02/03/2017"}, // trailing zeros dropped by the number text
        {20170203.1, "10:00:00  02/03/2017"},
        {20170203, "00:00:00  02/03/2017"},
        {0, "00:00:00  00/00/0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rescuePointStore::dateToDisplay(c.date), c.text) << c.date;
}

TEST(NameHelpers, ReplaceAll) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {{"ns:ctrl", "ns@ctrl"}, {"a:b:c", "a@b@c"}, {":ctrl", "ctrl"},
                          {"ctrl:", "ctrl"},      {":", "@"},         {"", ""},
                          {"ctrl", "ctrl"},       {"a:b:", "a:b"}};
    for (const Case& c : cases)
        EXPECT_EQ(replaceAll(c.text, ":", "@"), c.result) << c.text;
    EXPECT_EQ(replaceAll("a:b", "", "@"), "");
    EXPECT_EQ(replaceAll("a:b", ":", ""), "");
    EXPECT_EQ(replaceAll("x:y:z", ":", "::"), "x::y::z"); // ends, though the new text holds the old
}

TEST(NameHelpers, SavedNameNamespace) {
    struct Case {
        const char* name;
        const char* ns;
    };
    const Case cases[] = {
        {"ctrl.anic", ""}, {"", ""}, {"chars@hero@ctrlA", "chars:hero"}, {"ns@pCube1.cons", "ns"}};
    for (const Case& c : cases)
        EXPECT_EQ(rescuePointStore::savedNameNamespace(c.name), c.ns) << c.name;
}

TEST(FreeSpace, HundredMegabytesInSinglePrecision) {
    EXPECT_TRUE(platformFiles::isEnoughFreeSpace(104857600ull));
    EXPECT_FALSE(platformFiles::isEnoughFreeSpace(104857592ull));
    EXPECT_TRUE(platformFiles::isEnoughFreeSpace(104857597ull)); // rounds up to the threshold
    EXPECT_FALSE(platformFiles::isEnoughFreeSpace(100000000ull));
    EXPECT_TRUE(platformFiles::isEnoughFreeSpace(1ull << 40));
    EXPECT_FALSE(hasFreeSpace("/no/such/disk/folder"));
    unsigned long long bytes = 0;
    EXPECT_TRUE(platformFiles::freeDiskBytes(fs::temp_directory_path().generic_string(), bytes));
}
