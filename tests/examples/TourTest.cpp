// The tour, the README's main job: all three plug-ins loaded into one host session, as a user
// runs it with hostsim from the examples folder.
#include "HostsimProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;

TEST(Tour, RunsEveryPluginInOneSession) {
    std::random_device rd;
    fs::path workspace = fs::temp_directory_path() / ("hostsim-tour-" + std::to_string(rd()));
    fs::create_directories(workspace);
    HostsimRun r = runHostsim({"--workspace", workspace.string(), "tour.mel"}, EXAMPLES_DIR);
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
