// hostsim: runs host-language text in the stand-in host, like an interactive host session.
//   hostsim [OPTION]... [FILE]...   (hostsim --help lists the options)
// With neither -c nor files, the text comes from standard input: read whole from a file or a
// pipe, one statement at a time after a prompt at a terminal. After each top-level statement
// the pending idle work runs. Exit status 1 when a script stopped on an error.
#include "Options.h"
#include "StatementEnd.h"

#include <hostsim/builtins/Builtins.h>
#include <hostsim/core/Host.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string executableFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// Runs the texts and files in order; stops at the first that stops on an error.
int runInputs(hostsim::Host& host, const std::vector<std::pair<bool, std::string>>& inputs) {
    for (const auto& [isText, item] : inputs) {
        std::string text = item, source;
        if (!isText) {
            std::ifstream in(item, std::ios::binary);
            if (!in) {
                std::cout << "// Error: Cannot open \"" << item << "\".\n";
                return 1;
            }
            std::stringstream s;
            s << in.rdbuf();
            text = s.str();
            source = item;
        }
        if (!host.executeInteractive(text, source))
            return 1;
        if (host.quitRequested())
            break;
    }
    return 0;
}

// Standard input at a terminal: a prompt, and each statement run once its last line is typed.
// An error ends the statement, not the session.
int runTerminal(hostsim::Host& host) {
    int exitCode = 0;
    std::string pending, line;
    std::cout << "hostsim> " << std::flush;
    while (std::getline(std::cin, line)) {
        pending += line + "\n";
        if (!endsStatement(pending)) {
            std::cout << "      > " << std::flush;
            continue;
        }
        if (!isBlankText(pending) && !host.executeInteractive(pending))
            exitCode = 1;
        pending.clear();
        if (host.quitRequested())
            return exitCode;
        std::cout << "hostsim> " << std::flush;
    }
    std::cout << "\n";
    // An unfinished statement at the end of input is run as it is: the interpreter says what
    // it lacks.
    if (!isBlankText(pending) && !host.executeInteractive(pending))
        exitCode = 1;
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "hostsim: " << error << "\n"
                  << "Try \"hostsim --help\".\n";
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "hostsim: the stand-in host " HOST_VERSION_TEXT
                     " (API version " HOST_API_VERSION_TEXT ")\n";
        return 0;
    }
    if (options.pluginPath.empty())
        options.pluginPath.push_back(executableFolder() + "/../plugins");

    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    host.setPluginPath(options.pluginPath);
    if (!options.workspace.empty())
        host.setWorkspace(options.workspace);
    host.output().setListener([](const hostsim::OutputLine& line) {
        std::cout << hostsim::Output::format(line) << std::flush;
    });

    int exitCode;
    if (!options.inputs.empty()) {
        exitCode = runInputs(host, options.inputs);
    } else if (isatty(STDIN_FILENO)) {
        exitCode = runTerminal(host);
    } else {
        std::stringstream text;
        text << std::cin.rdbuf();
        exitCode = runInputs(host, {{true, text.str()}});
    }
    host.exit();
    std::cout << std::flush;
    return exitCode;
}
