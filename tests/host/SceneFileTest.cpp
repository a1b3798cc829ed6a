// Scene file state: untitled scenes, rename, save and open with their messages.
#include "HostFixture.h"

#include <MFileIO.h>

class SceneFileTest : public HostFixture {
  protected:
    // Records the order of scene messages through a participant and script callbacks.
    struct Recorder : hostsim::SceneParticipant {
        std::string* log;
        void clearScene() override { *log += "clear "; }
        void writeScene(std::string& script) const override {
            script += "print \"scene body\\n\";\n";
        }
    };
};

TEST_F(SceneFileTest, NewSceneIsUntitledInTheSceneFolder) {
    EXPECT_EQ(std::string(MFileIO::currentFile().asChar()),
              (tempDir() / "scenes" / "untitled").generic_string());
    EXPECT_EQ(std::string(MFileIO::fileType().asChar()), "mayaBinary");
    EXPECT_FALSE(MFileIO::isReadingFile());
    EXPECT_EQ(eval("file -q -sceneName;").asString(), "");
}

// The extension of a new name sets the type, a name without one keeps it, and a new scene is
// of the host's default type again.
TEST_F(SceneFileTest, NewSceneReturnsToTheDefaultType) {
    auto type = [] { return std::string(MFileIO::fileType().asChar()); };
    std::string scenes = (tempDir() / "scenes").generic_string();
    ASSERT_OK(run("file -rename " + quote(scenes + "/a.ma") + ";"));
    EXPECT_EQ(type(), "mayaAscii");
    ASSERT_OK(run("file -rename " + quote(scenes + "/noExtension") + ";"));
    EXPECT_EQ(type(), "mayaAscii");
    ASSERT_OK(run("file -new;"));
    EXPECT_EQ(type(), "mayaBinary");
    EXPECT_EQ(eval("file -q -type;").asStringArray(), std::vector<std::string>{"mayaBinary"});
}

TEST_F(SceneFileTest, SaveWritesAScriptAndOpenReadsItBack) {
    std::string log;
    Recorder recorder;
    recorder.log = &log;
    host().addSceneParticipant(&recorder);
    std::filesystem::create_directories(tempDir() / "scenes");
    std::string path = (tempDir() / "scenes" / "shot010.mb").generic_string();
    EXPECT_OK(run("file -rename \"" + path + "\"; file -save;"));
    EXPECT_EQ(std::string(MFileIO::fileType().asChar()), "mayaBinary");
    EXPECT_EQ(readFile(path), "// hostsim scene\nprint \"scene body\\n\";\n");
    clearOutput();
    EXPECT_OK(run("file -new; file -open \"" + path + "\";"));
    EXPECT_EQ(log, "clear clear ");
    EXPECT_EQ(outputText(), "scene body\n");
    EXPECT_EQ(std::string(MFileIO::currentFile().asChar()), path);
    host().removeSceneParticipant(&recorder);
}

TEST_F(SceneFileTest, SavingAnUntitledSceneOrOpeningAMissingFileFails) {
    EXPECT_FALSE(run("file -save;"));
    EXPECT_FALSE(run("file -open \"" + (tempDir() / "nope.ma").generic_string() + "\";"));
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(SceneFileTest, DriveLetterPathsStayAsGiven) {
    host().setCurrentFile("D:/projects/shotA/scenes/shot010.mb");
    EXPECT_EQ(std::string(MFileIO::currentFile().asChar()), "D:/projects/shotA/scenes/shot010.mb");
    EXPECT_EQ(std::string(MFileIO::fileType().asChar()), "mayaBinary");
    host().setCurrentFile("relative/shot.ma");
    EXPECT_EQ(std::string(MFileIO::currentFile().asChar()),
              (std::filesystem::current_path() / "relative/shot.ma").generic_string());
}
