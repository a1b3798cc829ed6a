// The tour, the README's main job: all three plug-ins loaded into one host session, as a user
// runs it with hostsim from the examples folder.
#include "HostsimProcess.h"
#include "TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;

TEST(Tour, RunsEveryPluginInOneSession) {
    std::random_device rd;
    fs::path workspace = fs::temp_directory_path() / ("hostsim-tour-" + std::to_string(rd()));
    fs::create_directories(workspace);
    HostsimRun r =
        runHostsim({"--workspace", workspace.generic_string(), "tour.mel"}, EXAMPLES_DIR);
    fs::remove_all(workspace);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("// Error"), std::string::npos) << r.out;
    for (const char* line : {"Rescue point: 00001\n", "Rescue points: 2\n",
                             "Hello from a script of the Kestrix package.\n",
                             "[Kestrix] Successfully Refreshed script: kestrixHello.mel\n",
                             "Extracted to ../build/tour/kestrix/unpacked: 1\n",
                             "Post scale 1.6, film translate -0.125 -0.0625, roll "
                             "-89.99999846476551\n",
                             "lensPeek: The camera \"shotCam\" has been reseted :)\n",
                             "After the save: post scale 1, roll 0\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// The first session a user tries: the plug-ins with the stand-ins of the suite's procedures
// that examples/suiteProcedures.mel defines load and unload without an error, and backups go
// to the root it names (in the home folder), not to the working folder.
TEST(Tour, SuiteProcedureStandInsLeaveNoErrorAndNothingInTheWorkingFolder) {
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("hostsim-first-" + std::to_string(rd()));
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "home");
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    setEnvironment("HOME", (dir / "home"));
    HostsimRun r = runHostsim(
        {std::string(EXAMPLES_DIR) + "/suiteProcedures.mel", "-c",
         "loadPlugin motionArk; loadPlugin Kestrix; loadPlugin lensPeek; motionArk -enable true;"
         " createNode transform -n ball; setKeyframe -t 1 -v 0 ball.tx;"
         " unloadPlugin motionArk; unloadPlugin Kestrix; unloadPlugin lensPeek;"},
        (dir / "work").generic_string());
    if (home)
        setEnvironment("HOME", savedHome);
    else
        unsetEnvironment("HOME");
    bool workEmpty = fs::is_empty(dir / "work");
    bool backedUp = false;
    for (const auto& e : fs::recursive_directory_iterator(dir / "home" / "motionArkBackup"))
        backedUp = backedUp || e.path().filename() == "ball_translateX.anic";
    fs::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("// Error"), std::string::npos) << r.out;
    EXPECT_TRUE(workEmpty);
    EXPECT_TRUE(backedUp) << r.out;
}
