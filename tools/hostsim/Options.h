// The runner's command line.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct Options {
    std::vector<std::string> pluginPath;
    std::string workspace;
    std::vector<std::pair<bool, std::string>> inputs; // (is text, text or file name), in order
    bool help = false;
    bool version = false;
};

// Reads the arguments; false with error set for an unknown option or a missing argument.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The usage text: every option, the inputs, the exit statuses.
std::string usageText();
