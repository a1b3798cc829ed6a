// The browse command driven through the host: gathering rescue points under the roots, the
// used-files lists, file tests and folder removal.
#include "FileTimes.h"
#include "HostFixture.h"
#include "TestEnvironment.h"

#include <files/FileSystem.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using hostsim::Value;

class UseRescueTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        loadPlugin("motionArk");
        root1 = tempDir() / "root1";
        root2 = tempDir() / "root2";
        sceneA = root1 / "shotA{ma}D$%proj%scenes";
        sceneB = root2 / "shotB{mb}C$%work";
        point(sceneA / "00002", 2017, 2, 3, 9, 5, 7);
        point(sceneA / "00001", 2016, 3, 7, 9, 5, 31);
        point(sceneB / "00001", 2016, 5, 1, 12, 0, 0);
        clearOutput();
    }
    static void point(const fs::path& p, int y, int mo, int d, int h, int mi, int s) {
        fs::create_directories(p);
        setLocalWriteTime(p, y, mo, d, h, mi, s);
    }
    std::vector<std::string> strings(const std::string& text) { return eval(text).asStringArray(); }
    std::string roots() const {
        return root1.generic_string() + "/>" + root2.generic_string() + "/";
    }
    fs::path root1, root2, sceneA, sceneB;
};

TEST_F(UseRescueTest, InitializeGathersBothRootsInDateOrder) {
    ASSERT_OK(run("useRescue -Directory " + quote(roots())));
    ASSERT_OK(run("useRescue -initialize \"\" 0"));
    EXPECT_EQ(eval("useRescue -q -allRescuePointsNumber").asInt(), 3);
    EXPECT_EQ(strings("useRescue -q -allPoints"),
              (std::vector<std::string>{(sceneA / "00001").generic_string(),
                                        (sceneB / "00001").generic_string(),
                                        (sceneA / "00002").generic_string()}));
    EXPECT_EQ(strings("useRescue -q -allPointsForDisplay"),
              (std::vector<std::string>{"shotA.ma  Save:00001  @ 9:5:31  3/7/2016",
                                        "shotB.mb  Save:00001  @ 12:0:0  5/1/2016",
                                        "shotA.ma  Save:00002  @ 9:5:7  2/3/2017"}));
    EXPECT_EQ(strings("useRescue -q -allPointsDateForDisplay")[0], "9:5:31  3/7/2016");

    // A since-date equal to a point's date keeps it; earlier points go.
    ASSERT_OK(run("useRescue -initialize \"\" 20160501.12"));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 2);
    // A prefix takes only the scene folders that begin with it.
    ASSERT_OK(run("useRescue -ini \"shotB\" 0"));
    EXPECT_EQ(strings("useRescue -q -ap"),
              std::vector<std::string>{(sceneB / "00001").generic_string()});
    // A root without its final "/" finds nothing.
    ASSERT_OK(run("useRescue -Directory " +
                  quote(root1.generic_string() + ">" + root2.generic_string() + "/x")));
    ASSERT_OK(run("useRescue -ini \"\" 0"));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 0);
}

// Scene and point folders come from one listing each: folders and links to folders count,
// files and dangling links do not, and points of one date keep the name order of the listing.
TEST_F(UseRescueTest, InitializeListsFoldersAndLinksToThemInNameOrder) {
    fs::path root = tempDir() / "root3";
    fs::path elsewhere = tempDir() / "elsewhere";
    for (const char* scene : {"b{ma}D$%p", "a{ma}D$%p", ".h{ma}D$%p"})
        point(root / scene / "00001", 2016, 1, 1, 0, 0, 0);
    point(elsewhere / "scene" / "00001", 2016, 1, 1, 0, 0, 0);
    point(elsewhere / "point", 2016, 1, 1, 0, 0, 0);
    fs::create_directory_symlink(elsewhere / "scene", root / "c{ma}D$%p");
    fs::create_directory_symlink(elsewhere / "point", root / "a{ma}D$%p" / "00002");
    fs::create_symlink(elsewhere / "none", root / "e{ma}D$%p");
    writeFile(root / "d{ma}D$%p", "x");
    writeFile(root / "a{ma}D$%p" / "00003", "x");
    ASSERT_OK(run("useRescue -Directory " + quote(root.generic_string() + "/")));
    ASSERT_OK(run("useRescue -initialize \"\" 0"));
    std::vector<std::string> expected;
    for (const char* path : {".h{ma}D$%p/00001", "a{ma}D$%p/00001", "a{ma}D$%p/00002",
                             "b{ma}D$%p/00001", "c{ma}D$%p/00001"})
        expected.push_back((root / path).generic_string());
    EXPECT_EQ(strings("useRescue -q -allPoints"), expected);
}

TEST_F(UseRescueTest, AddToResultUsesDisplayDatesAndDateOrder) {
    ASSERT_OK(run("useRescue -addToResult " + quote(sceneA)));
    ASSERT_OK(run("useRescue -addRescuePoints " + quote(sceneA))); // nothing new
    ASSERT_OK(run("useRescue -add " + quote(sceneB / "00001")));
    ASSERT_OK(run("useRescue -add " + quote(sceneB / "00001")));
    ASSERT_OK(run("useRescue -add " + quote(root1))); // neither a scene nor a point folder
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 3);
    EXPECT_EQ(strings("useRescue -q -apd"),
              (std::vector<std::string>{"shotA.ma  Save:00001  @ 09:05:31  03/07/2016",
                                        "shotB.mb  Save:00001  @ 12:00:00  05/01/2016",
                                        "shotA.ma  Save:00002  @ 09:05:07  02/03/2017"}));
    EXPECT_EQ(strings("useRescue -q -ap")[1], (sceneB / "00001").generic_string() + "/");
}

TEST_F(UseRescueTest, AddToResultTakesOnlyNumberedFoldersOfDriveScenes) {
    point(sceneA / "0003", 2016, 1, 1, 0, 0, 0);          // four digits: no point folder
    point(sceneA / "000010", 2018, 1, 1, 0, 0, 0);        // six digits: a point folder
    point(sceneA / "00004", 2016, 5, 1, 12, 0, 0);        // same date as shotB's point
    writeFile(sceneA / "00005.anic", "x");                // not a folder
    fs::path network = root1 / "shotN{ma}%%server%share"; // a scene on a network path
    point(network / "00001", 2016, 1, 1, 0, 0, 0);

    ASSERT_OK(run("useRescue -add " + quote(sceneB / "00001")));
    ASSERT_OK(run("useRescue -add " + quote(sceneA)));
    ASSERT_OK(run("useRescue -add " + quote(network)));
    ASSERT_OK(run("useRescue -add " + quote(network / "00001")));
    ASSERT_OK(run("useRescue -add " + quote(sceneA / "0003")));
    EXPECT_EQ(strings("useRescue -q -apd"),
              (std::vector<std::string>{"shotA.ma  Save:00001  @ 09:05:31  03/07/2016",
                                        "shotB.mb  Save:00001  @ 12:00:00  05/01/2016",
                                        "shotA.ma  Save:00004  @ 12:00:00  05/01/2016",
                                        "shotA.ma  Save:00002  @ 09:05:07  02/03/2017",
                                        "shotA.ma  Save:000010  @ 00:00:00  01/01/2018"}));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 5);
    EXPECT_EQ(strings("useRescue -q -ap")[2], (sceneA / "00004").generic_string());
}

TEST_F(UseRescueTest, AddToResultKnowsSceneFoldersWithAndWithoutDrive) {
    struct Case {
        const char* sceneFolder;
        bool recognised;
    };
    const Case cases[] = {
        {"shot01{ma}tmp%ws%scenes", true}, // a scene path without a drive letter
        {"walk{mb}home%anim", true},        {"shot02{ma}D$%proj", true},
        {"shotN{ma}%%server%share", false}, // a network path
        {"notes{v2}final", false},          {"shot03{ma}", false},
        {"shot01{ma}C$%ws%scenes", true}, // the scene C:/ws/scenes/shot01.ma
    };
    for (const Case& c : cases) {
        point(root1 / c.sceneFolder / "00001", 2016, 1, 1, 0, 0, 0);
        ASSERT_OK(run("useRescue -ini \"\" 99999999"));                   // empties the list
        ASSERT_OK(run("useRescue -add " + quote(root1 / c.sceneFolder))); // scene folder
        ASSERT_OK(run("useRescue -add " + quote(root1 / c.sceneFolder / "00001"))); // point
        EXPECT_EQ(eval("useRescue -q -arn").asInt(), c.recognised ? 2 : 0) << c.sceneFolder;
    }
    // The same folders given with "\\" separators: found where "\\" separates folders.
#if defined(_WIN32)
    const int backslashed = 2;
#else
    const int backslashed = 0; // one name, which no folder has
#endif
    const std::string scene = root1.string() + "\\shot01{ma}C$%ws%scenes";
    ASSERT_OK(run("useRescue -ini \"\" 99999999"));
    ASSERT_OK(run("useRescue -add " + quote(scene)));
    ASSERT_OK(run("useRescue -add " + quote(scene + "\\00001\\")));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), backslashed);
}

// A folder whose name the host's 8-bit text cannot hold (a character outside the system's code
// page, on Windows) is not listed under a name that would reach another folder or none: it
// stays on disk, and a warning names the folder listed.
TEST_F(UseRescueTest, FolderNamesTheHostCannotHoldAreLeftOutWithAWarning) {
    const std::string name = "shot\xE6\x97\xA5{ma}D$%p"; // UTF-8, as the file system takes it
    bool exact = true;
    files::toHostText(name, &exact);
    if (exact)
        GTEST_SKIP() << "the host's text holds every character here";
    const fs::path unnamed = root1 / fs::path(std::u8string(name.begin(), name.end())) / "00001";
    point(unnamed, 2016, 1, 1, 0, 0, 0);
    ASSERT_OK(run("useRescue -Directory " + quote(roots())));
    ASSERT_OK(run("useRescue -initialize \"\" 0"));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 3);
    EXPECT_EQ(warnings(),
              std::vector<std::string>{"[MotionArk] Folders left out of the listing of " +
                                       root1.generic_string() +
                                       "/: 1 whose names hold "
                                       "characters the system's code page lacks"});
    EXPECT_TRUE(fs::is_directory(unnamed));
}

TEST_F(UseRescueTest, InitializeWithoutDirectoryKeepsTheRootOfThatMoment) {
    ASSERT_OK(run("motionArk -e -rootDirectory " + quote(root1)));
    ASSERT_OK(run("useRescue -initialize \"\" 0"));
    EXPECT_EQ(strings("useRescue -q -allPoints"),
              (std::vector<std::string>{(sceneA / "00001").generic_string(),
                                        (sceneA / "00002").generic_string()}));
    ASSERT_OK(run("motionArk -e -rootDirectory " + quote(root2)));
    EXPECT_EQ(eval("useRescue -q -Directory").asString(), root1.generic_string() + "/");
}

TEST_F(UseRescueTest, FirstFlagSetDecidesAndWrongModeDoesNothing) {
    ASSERT_OK(run("useRescue -Directory " + quote(roots())));
    ASSERT_OK(run("useRescue -currentDateInt -addToResult " + quote(sceneA)));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 0);
    ASSERT_OK(run("useRescue -addToResult " + quote(sceneB / "00001") + " -initialize \"\" 0"));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 3);
    EXPECT_TRUE(eval("useRescue -e -allPoints").isNone());
    EXPECT_TRUE(eval("useRescue").isNone());
    EXPECT_EQ(eval("useRescue -q -consNumber").asInt(), 0);
    EXPECT_FALSE(run("useRescue -initialize \"\""));
}

// A flag the syntax does not know fails in parsing: no flag's handler runs for it, in either
// command of the plug-in.
TEST_F(UseRescueTest, UnknownFlagsRunNoHandler) {
    ASSERT_OK(run("useRescue -Directory " + quote(roots()) + "; useRescue -initialize \"\" 0"));
    for (const char* command :
         {"useRescue -q -noSuchFlag", "useRescue -e -cdix", "useRescue -q -allPointsX",
          "motionArk -q -enableX", "motionArk -e -noSuchFlag true"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(run(std::string(command) + ";"));
    }
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 3);
    EXPECT_EQ(eval("motionArk -q -enable").asInt(), 0);
}

TEST_F(UseRescueTest, DirectoryGetsFinalSlash) {
    struct Case {
        const char* given;
        const char* stored;
    };
    for (const Case& c : {Case{"C:/backup", "C:/backup/"}, Case{"C:/backup/", "C:/backup/"},
                          Case{"", "/"}, Case{"a/>b", "a/>b/"}}) {
        ASSERT_OK(run(std::string("useRescue -e -Directory ") + quote(std::string(c.given))));
        EXPECT_EQ(eval("useRescue -q -Directory").asString(), c.stored);
    }
}

TEST_F(UseRescueTest, CurrentDateOfSavedAndUntitledScene) {
    EXPECT_EQ(eval("useRescue -q -currentDateForDisplay").asString(), "");
    fs::path scene = tempDir() / "scenes" / "shot.ma";
    writeFile(scene, "//");
    setLocalWriteTime(scene, 2017, 2, 3, 9, 5, 7);
    host().setCurrentFile(scene.generic_string());
    EXPECT_DOUBLE_EQ(eval("useRescue -q -currentDateInt").asFloat(), 20170203.090507);
    EXPECT_EQ(eval("useRescue -q -cdd").asString(), "09:05:07  02/03/2017");
    ASSERT_OK(run("file -new"));
    EXPECT_EQ(eval("useRescue -q -cdi").asFloat(), 0);
    EXPECT_EQ(eval("useRescue -q -cdd").asString(), "09:05:07  02/03/2017");
}

TEST_F(UseRescueTest, InitializeUsedListsFilesOfChosenPoints) {
    fs::path f1 = sceneA / "00001", f2 = sceneA / "00002";
    for (const auto& f : {f1, f2}) {
        writeFile(f / "ns@ctrl.anic", "animVersion 1.1;\r\n");
        writeFile(f / "ns@pc1.cons", "x\r\n");
    }
    writeFile(f1 / "plain.anic", "x");
    fs::create_directories(f1 / "folder.anic"); // folders named like backup files are none
    fs::create_directories(f2 / "folder.cons");
    writeFile(f2 / "a@b@aim1.cons", "DELETED\r\n");
    setLocalWriteTime(f2 / "ns@pc1.cons", 2017, 2, 3, 9, 5, 7);
    ASSERT_OK(run("useRescue -initializeUsed " +
                  quote(f1.generic_string() + "||" + f2.generic_string())));
    EXPECT_EQ(strings("useRescue -q -usedAnicFiles"),
              (std::vector<std::string>{(f1 / "ns@ctrl.anic").generic_string(),
                                        (f1 / "plain.anic").generic_string(),
                                        (f2 / "ns@ctrl.anic").generic_string()}));
    EXPECT_EQ(eval("useRescue -q -usedAnicNumber").asInt(), 3);
    // The repeated ".cons" name stays at its first place with the second folder's file.
    EXPECT_EQ(strings("useRescue -q -usedConstraint"),
              (std::vector<std::string>{(f2 / "ns@pc1.cons").generic_string(),
                                        (f2 / "a@b@aim1.cons").generic_string()}));
    EXPECT_EQ(eval("useRescue -q -usedConsNumber").asInt(), 2);
    EXPECT_EQ(strings("useRescue -q -usedConstraintForDisplay")[0],
              "ns:pc1  @ 09:05:07  02/03/2017");
    EXPECT_EQ(strings("useRescue -q -usedConstraintDateForDisplay")[0], "09:05:07  02/03/2017");
    EXPECT_EQ(strings("useRescue -q -usedCharacter"),
              (std::vector<std::string>{"ns", "NULL-NS", "a:b"}));

    ASSERT_OK(run("useRescue -initializeUsed \"\""));
    EXPECT_EQ(eval("useRescue -q -uan").asInt(), 0);
    EXPECT_TRUE(strings("useRescue -q -uch").empty());
}

TEST_F(UseRescueTest, IsDeletedAndAnicObjectNameOfEachFileKind) {
    struct Case {
        const char* name;
        const char* bytes; // nullptr: no file
        int deleted;
        std::vector<std::string> head;
    };
    const Case cases[] = {
        {"missing.anic", nullptr, 1, {}},
        {"marker.anic", "DELETED\r\n", 1, {}},
        {"curve.anic",
         "animVersion 1.1;\r\nanim rotate.rotateX rotateX pCube1 0 0 0;\r\n",
         0,
         {"pCube1", "rotate.rotateX"}},
        {"short.anic", "DELE", 0, {"DELE", ""}},
        {"empty.anic", "", 0, {"", ""}},
        {"folder.anic", "", 1, {}}, // a folder cannot be opened as a file
    };
    for (const Case& c : cases) {
        fs::path p = tempDir() / c.name;
        if (c.name == std::string("folder.anic"))
            fs::create_directories(p);
        else if (c.bytes)
            writeFile(p, c.bytes);
        EXPECT_EQ(eval("useRescue -q -isDeleted " + quote(p)).asInt(), c.deleted) << c.name;
        EXPECT_EQ(strings("useRescue -anicObjectName " + quote(p)), c.head) << c.name;
        EXPECT_EQ(strings("useRescue -q -aon " + quote(p)), c.head) << c.name;
    }
}

TEST_F(UseRescueTest, AnicObjectNameReadsABoundedHeadOfRegularFilesOnly) {
    fs::path fifo = tempDir() / "pipe.anic";
    ASSERT_TRUE(makeFifo(fifo));
    std::string head = "animVersion 1.1;\r\nanim translate.translateX translateX ball 0 0 0;\r\n";
    fs::path longFile = tempDir() / "long.anic";
    writeFile(longFile, head + std::string(200000, 'k'));
    fs::path oneWord = tempDir() / "oneWord.anic";
    writeFile(oneWord, std::string(200000, 'w'));
    fs::path linked = tempDir() / "linked.anic";
    fs::create_symlink(longFile, linked);
    struct Case {
        fs::path path;
        int deleted;
        std::vector<std::string> head;
    };
    const Case cases[] = {
        {"/dev/zero", 1, {}}, // a device that never ends is no file to read
        {fifo, 1, {}},        // a pipe without a writer neither blocks nor is read
        {oneWord, 0, {}},     // no head within the first 64 KB
        {longFile, 0, {"ball", "translate.translateX"}},
        {linked, 0, {"ball", "translate.translateX"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eval("useRescue -q -isDeleted " + quote(c.path)).asInt(), c.deleted) << c.path;
        EXPECT_EQ(strings("useRescue -anicObjectName " + quote(c.path)), c.head) << c.path;
    }
}

TEST_F(UseRescueTest, RemoveDirectoryTakesOnlyRescueFoldersThroughTheFileSystem) {
    ASSERT_OK(run("useRescue -Directory " + quote(roots())));
    // A point folder whose name would end the quoted path and run commands in a shell.
    fs::path victim = sceneA / "00003\" & rmdir \"x";
    writeFile(victim / "a@b.anic", "x");
    EXPECT_EQ(eval("useRescue -removeDirectory " + quote(victim)).asInt(), 1);
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_TRUE(fs::exists(sceneA / "00001"));

    // Links inside a point folder go; what they point to stays.
    fs::path outside = tempDir() / "outside";
    writeFile(outside / "keep.txt", "kept");
    fs::create_directory_symlink(outside, sceneA / "00002" / "linkedFolder");
    fs::create_symlink(outside / "keep.txt", sceneA / "00002" / "linked.anic");
    EXPECT_EQ(eval("useRescue -rd " + quote(sceneA / "00002")).asInt(), 1);
    EXPECT_FALSE(fs::exists(sceneA / "00002"));
    EXPECT_EQ(readFile(outside / "keep.txt"), "kept");

    // A linked point folder, given with its final "/" as -addToResult stores it: the link goes,
    // the folder it points to keeps its files.
    fs::create_directory_symlink(outside, sceneA / "00007");
    EXPECT_EQ(eval("useRescue -rd " + quote((sceneA / "00007").generic_string() + "/")).asInt(), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(sceneA / "00007")));
    EXPECT_EQ(readFile(outside / "keep.txt"), "kept");

    // A scene folder goes with its points, also one of a scene whose path has no drive.
    fs::path rooted = root2 / "shot01{ma}tmp%ws%scenes";
    point(rooted / "00001", 2016, 1, 1, 0, 0, 0);
    EXPECT_EQ(eval("useRescue -rd " + quote(rooted)).asInt(), 1);
    EXPECT_FALSE(fs::exists(rooted));
    EXPECT_TRUE(fs::exists(sceneB / "00001"));

    // Rescue names that are no folder, or none at all, fail without a message.
    EXPECT_FALSE(run("useRescue -rd " + quote(sceneA / "00009")));
    writeFile(sceneA / "00008", "a file");
    EXPECT_FALSE(run("useRescue -rd " + quote(sceneA / "00008")));
    EXPECT_TRUE(fs::exists(sceneA / "00008"));
    EXPECT_FALSE(run("useRescue -rd \"\""));
    EXPECT_EQ(outputText().find("[MotionArk]"), std::string::npos) << outputText();
}

TEST_F(UseRescueTest, RemoveDirectoryRefusesEverythingElse) {
    // The browse folders are the roots; the backup root is empty.
    ASSERT_OK(run("useRescue -Directory " + quote(roots())));
    fs::path plain = root1 / "notARescueFolder";
    writeFile(plain / "work.txt", "work");
    writeFile(plain / "00001" / "work.txt", "work");
    writeFile(root1 / "file.txt", "x");
    // Elsewhere: a scene-like folder outside every root, whose point a link inside the root
    // reaches, and a relative scene-like folder in the working folder.
    fs::path elsewhere = tempDir() / "outside" / "My{ma}Documents";
    writeFile(elsewhere / "00001" / "work.ma", "work");
    fs::create_directory_symlink(elsewhere, root1 / "link{ma}D$%y");
    fs::path relative = tempDir() / "rel{ma}D$%r";
    writeFile(relative / "00001" / "work.ma", "work");
    fs::path other = tempDir() / "outside" / "proj" / "a{mb}C$%z" / "00001";
    writeFile(other / "work.ma", "work");
    writeFile(sceneA / "00001" / "keep.anic", "kept");

    const std::string notRescue = "not a rescue point or scene folder";
    const std::string outside = "not inside the backup root or a browse folder";
    const struct {
        std::string path, reason;
    } refused[] = {
        {plain.generic_string(), notRescue},
        {(plain / "00001").generic_string(), notRescue},
        {(root1 / "file.txt").generic_string(), notRescue},
        {(sceneA / "00001" / "keep.anic").generic_string(), notRescue},
        {root1.generic_string(), outside},
        {root1.generic_string() + "/", outside},
        {elsewhere.generic_string() + "/", outside},
        {(elsewhere / "00001").generic_string(), outside},
        {"rel{ma}D$%r", outside},
        {"rel{ma}D$%r/00001", outside},
        // Drive and share paths, and backslashes, name no folder inside a root on any system.
        {"C:/outside/a{mb}C$%z/00001", outside},
        {"C:\\outside\\a{mb}C$%z\\00001", outside},
        {"\\\\server\\share\\a{mb}C$%z\\00001", outside},
        {"//server/share/a{mb}C$%z/00001", outside},
        {(sceneA / "00001" / "..").generic_string(), "it has a \"..\" part"},
        {(root1 / "s{ma}D$%x" / "00001" / ".." / ".." / ".." / "outside" / "proj" / "a{mb}C$%z" /
          "00001")
             .generic_string(),
         "it has a \"..\" part"},
        {(root1 / "link{ma}D$%y" / "00001").generic_string(),
         "its scene folder is a symbolic link"},
    };
    // The browser lists the linked point: its path is what it would hand to the removal.
    ASSERT_OK(run("useRescue -initialize \"link\" 0"));
    EXPECT_EQ(strings("useRescue -q -allPoints"),
              std::vector<std::string>{(root1 / "link{ma}D$%y" / "00001").generic_string()});
    fs::path cwd = fs::current_path();
    fs::current_path(tempDir());
    for (const auto& c : refused) {
        clearOutput();
        testing::internal::CaptureStderr();
        hostsim::Value result;
        EXPECT_FALSE(host().execute("useRescue -removeDirectory " + quote(c.path), &result))
            << c.path;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.asInt(), 0) << c.path;
        EXPECT_EQ(errors(),
                  std::vector<std::string>{"[MotionArk] Error on removing folder, " + c.reason +
                                           ": " + c.path + ",File: .\\useRescue Line:181"})
            << c.path;
    }
    fs::current_path(cwd);
    EXPECT_EQ(readFile(plain / "work.txt"), "work");
    EXPECT_EQ(readFile(plain / "00001" / "work.txt"), "work");
    EXPECT_EQ(readFile(elsewhere / "00001" / "work.ma"), "work");
    EXPECT_EQ(readFile(relative / "00001" / "work.ma"), "work");
    EXPECT_EQ(readFile(other / "work.ma"), "work");
    EXPECT_EQ(readFile(sceneA / "00001" / "keep.anic"), "kept");
    EXPECT_TRUE(fs::exists(root1 / "file.txt"));

    // The linked scene folder itself is a rescue folder: the link goes, its target stays.
    EXPECT_EQ(eval("useRescue -rd " + quote(root1 / "link{ma}D$%y")).asInt(), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root1 / "link{ma}D$%y")));
    EXPECT_EQ(readFile(elsewhere / "00001" / "work.ma"), "work");
}

TEST_F(UseRescueTest, FolderNamesCannotActAsCommands) {
    // A scene folder whose name closes the quoted text and adds a command of its own.
    fs::path evil = root1 / "x\"; sysFile -md \"pwned{ma}D$%p";
    point(evil / "00001", 2016, 1, 1, 0, 0, 0);
    fs::path cwd = fs::current_path();
    fs::current_path(tempDir());
    ASSERT_OK(run("useRescue -Directory " + quote(root1.generic_string() + "/")));
    ASSERT_OK(run("useRescue -ini \"\" 0"));
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(tempDir() / "pwned{ma}D$%p"));
    EXPECT_EQ(eval("useRescue -q -arn").asInt(), 3);
    EXPECT_EQ(strings("useRescue -q -ap")[0], (evil / "00001").generic_string());
}
