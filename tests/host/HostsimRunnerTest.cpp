// The runner as a user starts it: output, exit status, idle work between statements.
#include "HostFixture.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {
struct RunResult {
    std::string out;
    int status;
};

RunResult runHostsim(const std::string& args) {
    std::string cmd = std::string(HOSTSIM_EXE) + " " + args + " 2>&1";
    RunResult r{"", -1};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    int st = pclose(pipe);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
} // namespace

TEST(HostsimRunner, PrintsAndExitsCleanly) {
    RunResult r = runHostsim("-c 'print \"hi\\n\";'");
    EXPECT_EQ(r.out, "hi\n");
    EXPECT_EQ(r.status, 0);
}

TEST(HostsimRunner, UnknownCommandIsAnErrorLineAndExitStatus1) {
    RunResult r = runHostsim("-c 'print \"a\\n\"; bogusCommand; print \"b\\n\";'");
    EXPECT_EQ(r.out, "a\n// Error: line 1: Cannot find procedure \"bogusCommand\".\n");
    EXPECT_EQ(r.status, 1);
}

TEST(HostsimRunner, LoadsPluginsFromThePluginPathAndRunsIdleWork) {
    std::string dir = std::string(TEST_PLUGIN_DIR);
    RunResult r = runHostsim(
        "--plugin-path " + dir +
        " -c 'loadPlugin testPlugin; hostTest -idle; print (`hostTest -q -idleCalls` + \"\\n\");'");
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.status, 0);
}
