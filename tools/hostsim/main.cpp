// hostsim: runs host-language text in the stand-in host, like an interactive host session.
//   hostsim [--plugin-path DIR]... [--workspace DIR] [-c TEXT] [FILE...]
// With neither -c nor files, the text comes from standard input. After each top-level
// statement the pending idle work runs. Exit status 1 when a script stopped on an error.
#include <hostsim/Builtins.h>
#include <hostsim/Host.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void usage() {
    std::cerr << "usage: hostsim [--plugin-path DIR]... [--workspace DIR] [-c TEXT] [FILE...]\n";
}

std::string executableFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> pluginPath;
    std::vector<std::pair<bool, std::string>> inputs; // (is text, text or file)
    std::string workspace;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--plugin-path" || a == "-c" || a == "--workspace") && i + 1 >= argc) {
            usage();
            return 2;
        }
        if (a == "--plugin-path")
            pluginPath.push_back(argv[++i]);
        else if (a == "--workspace")
            workspace = argv[++i];
        else if (a == "-c")
            inputs.emplace_back(true, argv[++i]);
        else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else
            inputs.emplace_back(false, a);
    }
    if (pluginPath.empty())
        pluginPath.push_back(executableFolder() + "/../plugins");

    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    host.setPluginPath(pluginPath);
    if (!workspace.empty())
        host.setWorkspace(workspace);
    host.output().setListener([](const hostsim::OutputLine& line) {
        std::cout << hostsim::Output::format(line) << std::flush;
    });

    if (inputs.empty()) {
        std::stringstream text;
        text << std::cin.rdbuf();
        inputs.emplace_back(true, text.str());
    }
    int exitCode = 0;
    for (const auto& [isText, item] : inputs) {
        std::string text = item, source;
        if (!isText) {
            std::ifstream in(item, std::ios::binary);
            if (!in) {
                std::cout << "// Error: Cannot open \"" << item << "\".\n";
                exitCode = 1;
                break;
            }
            std::stringstream s;
            s << in.rdbuf();
            text = s.str();
            source = item;
        }
        if (!host.executeInteractive(text, source)) {
            exitCode = 1;
            break;
        }
        if (host.quitRequested())
            break;
    }
    host.exit();
    std::cout << std::flush;
    return exitCode;
}
