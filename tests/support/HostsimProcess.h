// Runs the hostsim runner as a child process, as a user starts it, and collects what it prints
// (standard output and error together) and its exit status.
#pragma once
#include <string>
#include <vector>

struct HostsimRun {
    std::string out;
    int status = -1; // the exit status, -1 when it did not exit normally
};

// The arguments are passed as they are, without a shell; the runner starts in workingFolder
// when one is given.
HostsimRun runHostsim(const std::vector<std::string>& args, const std::string& workingFolder = "");
