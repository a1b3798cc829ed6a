// Faults of the file system the plug-ins cannot be shown with real files (a full disk, a rename
// the system refuses, a folder that can't be made, a file that ends early), put in the way of
// the real plug-ins' commands: what is left on disk, and what the user is shown.
#include "FaultFileSystem.h"
#include "HostFixture.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

struct FaultCase {
    const char* name;
    const char* plugin;
    // Host text run before the fault is put in, and with it; "%T" stands for the test's folder.
    const char* before;
    FileFault fault;
    const char* where; // the fault hits paths holding this text
    const char* during;
    const char* file;                // the file looked at afterwards (backups: in the point)
    std::optional<std::string> left; // its bytes then; nullopt: no file
    std::string shown;               // a whole line of the output
};

const char kMotionArkSetUp[] = "loadPlugin motionArk;\n"
                               "motionArk -e -enable true -constraintBackUp true;\n"
                               "file -rename \"%T/scenes/shot.ma\";\n"
                               "file -save;\n";
const char kPoint[] = "%T/backup/shot{ma}%SCENES/00001/";

// The file holds what it held before the fault was put in.
const char kUnchanged[] = "(unchanged)";

// "%T" the test's folder, "%P" the plug-ins' folder, "%POINT" the backups' rescue point folder.
const FaultCase faultCases[] = {
    {"FullDiskKeepsTheEarlierCurveBackup", "motionArk",
     "createNode transform -n ball; setKeyframe -t 1 -v 0 ball.tx;", FileFault::NoSpace, ".anic",
     "setKeyframe -t 2 -v 5 ball.tx;", "ball_translateX.anic", "EARLIER",
     "// Error: [MotionArk] Error on writing backup file, the earlier copy is kept: "
     "%POINTball_translateX.anic,File: .\\motionArk Line:294"},
    {"FullDiskWithoutAnEarlierCopySaysNothingIsKept", "motionArk", "createNode transform -n ball;",
     FileFault::NoSpace, ".anic", "setKeyframe -t 1 -v 0 ball.tx;", "ball_translateX.anic",
     std::nullopt,
     "// Error: [MotionArk] Error on writing backup file: %POINTball_translateX.anic,File: "
     ".\\motionArk Line:294"},
    {"RefusedRenameKeepsTheEarlierConstraintBackup", "motionArk",
     "createNode transform -n hand; createNode transform -n arm; parentConstraint hand arm;",
     FileFault::RenameRefused, ".cons", "setAttr arm_parentConstraint1.nodeState 0;",
     "arm_parentConstraint1.cons", "EARLIER",
     "// Error: [MotionArk] Error on writing backup file, the earlier copy is kept: "
     "%POINTarm_parentConstraint1.cons,File: .\\constraintRescue Line:139"},
    {"FullDiskKeepsTheEarlierArchive", "Kestrix", "", FileFault::NoSpace, "o.zip",
     "Kestrix -archieve \"%T/o.zip\" \"%T/a.txt\" \"a.txt\";", "%T/o.zip", "old archive",
     "// Warning: [Kestrix] The archive: \"%T/o.zip\" can't be written (No space left on "
     "device)."},
    {"RefusedFolderExtractsNothing", "Kestrix", "", FileFault::FolderRefused, "out/d",
     "Kestrix -unzipArchieve \"%T/in.zip\" \"%T/out\";", "%T/out/d/b.txt", std::nullopt,
     "// Warning: [Kestrix] The entry name: \"d/b.txt\" lies below \"%T/out/d\", which can't be "
     "made (Permission denied); it was not extracted."},
    {"RefusedRenameKeepsTheOldExtractedFile", "Kestrix", "", FileFault::RenameRefused, "b.txt",
     "Kestrix -unzipArchieve \"%T/in.zip\" \"%T/out\";", "%T/out/d/b.txt", "old b",
     "// Warning: [Kestrix] The entry name: \"d/b.txt\" could not be written to \"%T/out/d/b.txt\" "
     "(Operation not permitted); it was not extracted."},
    {"ShortReadOfAnArchiveListsNothing", "Kestrix", "", FileFault::ShortRead, "in.zip",
     "Kestrix -listArchieve \"%T/in.zip\";", "%T/in.zip", kUnchanged,
     "// Warning: [Kestrix] The archive: \"%T/in.zip\" can't be read (Premature end of file)."},
    {"ShortReadOfThePackageLoadsNoScripts", "Kestrix", "", FileFault::ShortRead, "Kestrix_Data",
     "Kestrix -refresh;", "%P/Kestrix_Data.bin", kUnchanged,
     "// Error: [Kestrix] Is the Kestrix_Data.bin missing in the plugin-ins folder? It can't be "
     "read to memory. Error: Error reading the file: \"%P/Kestrix_Data.bin\".  @ [File: "
     ".\\KestrixCmd Line:186]"},
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class FileFaultTest : public HostFixture, public ::testing::WithParamInterface<FaultCase> {
  protected:
    std::string expand(const std::string& text) const {
        // The scenes folder as motionArk names it: a drive's ":" as "$", the root's "/" left out.
        std::string scenes = (tempDir() / "scenes").generic_string();
        scenes = scenes.size() > 1 && scenes[1] == ':'
                     ? scenes.substr(0, 1) + "$" + scenes.substr(2)
                     : scenes.substr(1);
        std::string plugins = PLUGIN_DIR;
#if defined(_WIN32)
        // A build machine's folder of a cross build run under Wine is on Wine's drive Z:.
        if (!plugins.empty() && plugins[0] == '/')
            plugins = "Z:" + plugins;
#endif
        std::string t = replaced(text, "%POINT", kPoint);
        t = replaced(t, "%P", plugins);
        t = replaced(t, "%T", tempDir().generic_string());
        // Last: the scene folder's name holds "%" before every folder name ("%Temp" on Windows).
        return replaced(t, "%SCENES", replaced(scenes, "/", "%"));
    }
    void TearDown() override {
        if (swapped_)
            swapPluginFileSystem(module_, nullptr);
        HostFixture::TearDown();
    }
    bool swapped_ = false;
    std::string module_;
};

TEST_P(FileFaultTest, LeavesTheFileAndShowsTheMessage) {
    const FaultCase& c = GetParam();
    fs::create_directories(tempDir() / "scenes");
    std::string plugin = c.plugin;
    fs::path file;
    if (plugin == "motionArk") {
        ASSERT_OK(run("global proc string getMotionArkUsrDirForWindows() { return " +
                      quote(tempDir().generic_string() + "/backup/") + "; }"));
        ASSERT_OK(runInteractive(expand(kMotionArkSetUp)));
        ASSERT_OK(runInteractive(c.before));
        file = expand(std::string(kPoint) + c.file);
        if (fs::exists(file))
            writeFile(file, "EARLIER");
    } else {
        writeFile(tempDir() / "a.txt", "a text\n");
        writeFile(tempDir() / "o.zip", "old archive");
        writeFile(tempDir() / "d/b.txt", "new b");
        ASSERT_OK(run(expand("loadPlugin Kestrix; Kestrix -archieve \"%T/in.zip\" \"%T/d/b.txt\" "
                             "\"d/b.txt\";")));
        writeFile(tempDir() / "out/d/b.txt", "old b");
        if (c.fault != FileFault::RenameRefused)
            fs::remove_all(tempDir() / "out");
        file = expand(c.file);
    }
    const std::string before = fs::exists(file) ? readFile(file) : "";
    module_ = plugin + HOST_PLUGIN_SUFFIX + HOST_PLUGIN_EXTENSION;
    FaultFileSystem faults(files::systemFileSystem());
    faults.set(c.fault, c.where);
    ASSERT_TRUE(swapPluginFileSystem(module_, &faults)) << module_;
    swapped_ = true;
    clearOutput();
    runInteractive(expand(c.during));

    EXPECT_GT(faults.hits(), 0);
    if (c.left)
        EXPECT_EQ(readFile(file), *c.left == kUnchanged ? before : *c.left) << file;
    else
        EXPECT_FALSE(fs::exists(file)) << file;
    // Shown once.
    std::string out = outputText();
    std::string shown = expand(c.shown) + "\n";
    EXPECT_NE(out.find(shown), std::string::npos) << out;
    EXPECT_EQ(out.find(shown, out.find(shown) + 1), std::string::npos) << out;
    // No new file is left beside the one it was to replace.
    if (!fs::exists(file.parent_path()))
        return;
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_NE(e.path().filename().generic_string().rfind(
                      "." + file.filename().generic_string() + ".", 0),
                  0u)
            << e.path();
}

INSTANTIATE_TEST_SUITE_P(Faults, FileFaultTest, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
