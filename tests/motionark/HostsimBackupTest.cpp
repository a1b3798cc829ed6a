// A whole backup session in the hostsim runner, as a user runs it: the suite's root procedure,
// backup switched on, a saved scene, keys and constraints, a second save. Afterwards the rescue
// tree on disk is what the browser scripts and the user find: folder and file names, and the
// stored bytes.
#include "HostFixture.h"
#include "HostsimProcess.h"

#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder path as the scene folder name encodes it: a drive "C:" as "C$", the parts joined by
// "%", without the empty part before the leading "/".
std::string encodedFolder(const fs::path& folder) {
    std::string path = folder.generic_string();
    bool drive = path.size() > 1 && path[1] == ':';
    std::string out = drive ? path.substr(0, 1) + "$" : "";
    for (char c : path.substr(drive ? 2 : 1))
        out += c == '/' ? '%' : c;
    return out;
}

// How many key lines a stored ".anic" text holds.
std::size_t keyLinesOf(const std::string& text) {
    std::size_t keys = text.find("  keys {\r\n"), end = text.find("  }\r\n");
    if (keys == std::string::npos || end == std::string::npos)
        return 0;
    std::size_t lines = 0;
    for (std::size_t at = keys; (at = text.find("\r\n", at) + 2) < end;)
        ++lines;
    return lines;
}

class HostsimBackupTest : public HostFixture {};

TEST_F(HostsimBackupTest, SessionLeavesTheRescueTreeOnDisk) {
    const fs::path root = tempDir() / "backup";
    const fs::path scenes = tempDir() / "scenes";
    fs::create_directories(scenes);
    const fs::path script = tempDir() / "session.mel";
    writeFile(script,
              "global proc string getMotionArkUsrDirForWindows() { return " +
                  quote(root.generic_string() + "/") +
                  "; }\n"
                  "global proc changeMinitoolBoxIcon_via_backupState() { print \"icon\\n\"; }\n"
                  "loadPlugin motionArk;\n"
                  "motionArk -e -enable true -constraintBackUp true;\n"
                  "file -rename " +
                  quote(scenes / "shot010.ma") +
                  ";\n"
                  "file -save;\n"
                  "createNode transform -n \"ns:ball\";\n"
                  "setKeyframe -t 1 -v 0 ns:ball.tx;\n"
                  "setKeyframe -t 24 -v 10 ns:ball.tx;\n"
                  "createNode transform -n hand;\n"
                  "createNode transform -n arm;\n"
                  "parentConstraint hand arm;\n"
                  "createNode transform -n \"ns:prop\";\n"
                  "pointConstraint hand \"ns:prop\";\n"
                  "delete \"ns:prop_pointConstraint1\";\n"
                  "file -save;\n"
                  "setKeyframe -t 5 -v 2 ns:ball.ty;\n"
                  "unloadPlugin motionArk;\n");

    HostsimRun r = runHostsim({"--workspace", tempDir().generic_string(), script.generic_string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("icon\n"), std::string::npos) << r.out; // the unload queued it

    const fs::path sceneDir = root / ("shot010{ma}" + encodedFolder(scenes));
    std::set<std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root))
        tree.insert(fs::relative(e.path(), root).generic_string());
    const std::string scene = sceneDir.filename().generic_string();
    EXPECT_EQ(tree, (std::set<std::string>{
                        scene,
                        scene + "/00001",
                        scene + "/00001/ns@ball_translateX.anic",
                        scene + "/00001/arm_parentConstraint1.cons",
                        scene + "/00001/ns@prop_pointConstraint1.cons",
                        scene + "/00002",
                        scene + "/00002/ns@ball_translateY.anic",
                    }));

    EXPECT_EQ(readFile(sceneDir / "00001" / "ns@ball_translateX.anic"),
              "animVersion 1.1;\r\n"
              "anim translateX translateX ns:ball 0 0 0;\r\n"
              "animData {\r\n"
              "  input time;\r\n"
              "  output linear;\r\n"
              "  weighted 0;\r\n"
              "  preInfinity constant;\r\n"
              "  postInfinity constant;\r\n"
              "  keys {\r\n"
              "    1 0 clamped clamped 1 1 0 ;\r\n"
              "    24 10 clamped clamped 1 1 0 ;\r\n"
              "  }\r\n"
              "}\r\n"
              "\r\n");
    EXPECT_EQ(readFile(sceneDir / "00001" / "ns@prop_pointConstraint1.cons"), "DELETED\r\n");
    std::string cons = readFile(sceneDir / "00001" / "arm_parentConstraint1.cons");
    EXPECT_EQ(cons.substr(0, cons.find("\r\n", cons.find("\r\n") + 2)),
              "parentConstraint\r\nhand ");
}

// The nine lines of a ".cons" text as the checker reads them, without line breaks; the stored
// text ends with an empty line.
std::vector<std::string> consLines(const std::string& stored) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = stored.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(stored.substr(start, end - start));
    return out;
}

// Nothing waits for an idle moment across a scene change or an unload: every edit made in one
// statement with the change is written into its own scene's point, and nothing of it reaches
// the next scene's point.
TEST_F(HostsimBackupTest, EditsRightBeforeASceneChangeOrUnloadGoToTheirOwnPoint) {
    const fs::path root = tempDir() / "backup";
    const fs::path scenes = tempDir() / "scenes";
    fs::create_directories(scenes);
    const fs::path shot = scenes / "shot010.ma";
    const fs::path script = tempDir() / "switch.mel";
    writeFile(script,
              "global proc string getMotionArkUsrDirForWindows() { return " +
                  quote(root.generic_string() + "/") +
                  "; }\n"
                  "global proc changeMinitoolBoxIcon_via_backupState() {}\n"
                  "loadPlugin motionArk;\n"
                  "motionArk -e -enable true -constraintBackUp true;\n"
                  "file -rename " +
                  quote(shot) +
                  "; file -save;\n"
                  "createNode transform -n ball; createNode transform -n h;\n"
                  "createNode transform -n f1; createNode transform -n fo; createNode transform "
                  "-n go;\n"
                  "setKeyframe -t 1 -v 0 ball.tx;\n"
                  "{ setKeyframe -t 2 -v 5 ball.tx; parentConstraint h ball;"
                  "  parentConstraint f1 fo; delete fo_parentConstraint1; parentConstraint f1 go;"
                  "  file -new -f; }\n"
                  "{ createNode transform -n u; setKeyframe -t 1 -v 1 u.tz;"
                  "  createNode transform -n uh; orientConstraint uh u;"
                  "  file -open -f " +
                  quote(shot) +
                  "; }\n"
                  "{ createNode transform -n w; setKeyframe -t 3 -v 2 w.rx;"
                  "  createNode transform -n wh; pointConstraint wh w;"
                  "  unloadPlugin motionArk; }\n");

    HostsimRun r = runHostsim({"--workspace", tempDir().generic_string(), script.generic_string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;

    const std::string shotDir = "shot010{ma}" + encodedFolder(scenes);
    const std::string newDir = "untitled{mb}" + encodedFolder(scenes);
    std::set<std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root))
        tree.insert(fs::relative(e.path(), root).generic_string());
    EXPECT_EQ(tree, (std::set<std::string>{
                        shotDir,
                        shotDir + "/00001",
                        shotDir + "/00001/ball_translateX.anic",
                        shotDir + "/00001/ball_parentConstraint1.cons",
                        shotDir + "/00001/fo_parentConstraint1.cons",
                        shotDir + "/00001/go_parentConstraint1.cons",
                        newDir,
                        newDir + "/00001",
                        newDir + "/00001/u_translateZ.anic",
                        newDir + "/00001/u_orientConstraint1.cons",
                        shotDir + "/00002",
                        shotDir + "/00002/w_rotateX.anic",
                        shotDir + "/00002/w_pointConstraint1.cons",
                    }));

    const fs::path first = root / shotDir / "00001";
    EXPECT_EQ(keyLinesOf(readFile(first / "ball_translateX.anic")), 2u);
    EXPECT_EQ(readFile(first / "fo_parentConstraint1.cons"), "DELETED\r\n");
    // Every constraint text as the checker expects it: type, targets, object, driven channels
    // (through the pair blend of the keyed channel), weights, pair blend line.
    struct Cons {
        fs::path file;
        std::vector<std::string> head;
    } constraints[] = {
        {first / "ball_parentConstraint1.cons",
         {"parentConstraint", "h ", "ball", "tx ty tz rx ry rz ", "1 ", "1 1 pairBlend1 NULL"}},
        {first / "go_parentConstraint1.cons",
         {"parentConstraint", "f1 ", "go", "tx ty tz rx ry rz ", "1 ", "0 1 NULL NULL"}},
        {root / newDir / "00001" / "u_orientConstraint1.cons",
         {"orientConstraint", "uh ", "u", "rx ry rz ", "1 ", "0 1 NULL NULL"}},
        {root / shotDir / "00002" / "w_pointConstraint1.cons",
         {"pointConstraint", "wh ", "w", "tx ty tz ", "1 ", "0 1 NULL NULL"}},
    };
    for (const Cons& c : constraints) {
        std::vector<std::string> lines = consLines(readFile(c.file));
        ASSERT_EQ(lines.size(), 10u) << c.file;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), c.head) << c.file;
        EXPECT_EQ(lines[9], "") << c.file;
    }
    EXPECT_EQ(keyLinesOf(readFile(root / newDir / "00001" / "u_translateZ.anic")), 1u);
    EXPECT_EQ(keyLinesOf(readFile(root / shotDir / "00002" / "w_rotateX.anic")), 1u);
}

} // namespace
