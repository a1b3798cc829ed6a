// The runner as a user starts it: output, exit status, idle work between statements.
#include "HostFixture.h"
#include "HostsimProcess.h"

TEST(HostsimRunner, PrintsAndExitsCleanly) {
    HostsimRun r = runHostsim({"-c", "print \"hi\\n\";"});
    EXPECT_EQ(r.out, "hi\n");
    EXPECT_EQ(r.status, 0);
}

TEST(HostsimRunner, UnknownCommandIsAnErrorLineAndExitStatus1) {
    HostsimRun r = runHostsim({"-c", "print \"a\\n\"; bogusCommand; print \"b\\n\";"});
    EXPECT_EQ(r.out, "a\n// Error: line 1: Cannot find procedure \"bogusCommand\".\n");
    EXPECT_EQ(r.status, 1);
}

TEST(HostsimRunner, LoadsPluginsFromThePluginPathAndRunsIdleWork) {
    std::string dir = std::string(TEST_PLUGIN_DIR);
    HostsimRun r = runHostsim(
        {"--plugin-path", dir, "-c",
         "loadPlugin testPlugin; hostTest -idle; print (`hostTest -q -idleCalls` + \"\\n\");"});
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.status, 0);
}
