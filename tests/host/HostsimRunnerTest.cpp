// The runner as a user starts it: output, exit status, idle work between statements.
#include "HostFixture.h"
#include "HostsimProcess.h"

// The runner is started as a separate process with a -c text, and the test checks both what it
// printed and its exit status.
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

// TEST_PLUGIN_DIR is fixed at build time. The printed 1 shows that the idle work queued by
// hostTest -idle ran once before the next statement read the count.
TEST(HostsimRunner, LoadsPluginsFromThePluginPathAndRunsIdleWork) {
    std::string dir = std::string(TEST_PLUGIN_DIR);
    HostsimRun r = runHostsim(
        {"--plugin-path", dir, "-c",
         "loadPlugin testPlugin; hostTest -idle; print (`hostTest -q -idleCalls` + \"\\n\");"});
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.status, 0);
}

// Each case expects its own message, then the shared hint line, then status 2, which sets bad
// usage apart from the status 1 of a failed script. An unknown option is refused even when a valid
// -c follows it.
TEST(HostsimRunner, RefusesUnknownOptionsAndMissingArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {{"--bogus"}, "hostsim: unknown option \"--bogus\"\n"},
             {{"-x", "-c", "print 1;"}, "hostsim: unknown option \"-x\"\n"},
             {{"-c"}, "hostsim: option -c needs an argument\n"},
             {{"--workspace"}, "hostsim: option --workspace needs an argument\n"},
             {{"-c", "print 1;", "--plugin-path"},
              "hostsim: option --plugin-path needs an argument\n"},
         }) {
        HostsimRun r = runHostsim(c.args);
        EXPECT_EQ(r.out, c.message + "Try \"hostsim --help\".\n") << c.args[0];
        EXPECT_EQ(r.status, 2) << c.args[0];
    }
}

// The version line is built at compile time from the two version macros by joining string
// literals.
TEST(HostsimRunner, HelpListsEveryOptionAndVersionNamesTheHost) {
    HostsimRun help = runHostsim({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"-c TEXT", "--plugin-path DIR", "--workspace DIR", "--version",
                               "-h, --help", "--  ", "Exit status"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    HostsimRun version = runHostsim({"--version"});
    EXPECT_EQ(version.out, "hostsim: the stand-in host " HOST_VERSION_TEXT
                           " (API version " HOST_API_VERSION_TEXT ")\n");
    EXPECT_EQ(version.status, 0);
}

// After "--" even a word that looks like an option is taken as a file name. The -c text runs
// first, then opening the missing file fails with status 1.
TEST(HostsimRunner, ArgumentsAfterDoubleDashAreFiles) {
    HostsimRun r = runHostsim({"-c", "print \"a\\n\";", "--", "--version"});
    EXPECT_EQ(r.out, "a\n// Error: Cannot open \"--version\".\n");
    EXPECT_EQ(r.status, 1);
}
