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
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string executableFolder() {
#if defined(_WIN32)
    std::wstring name(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0 || length >= name.size())
        return ".";
    name.resize(length);
    std::u8string folder = fs::path(name).parent_path().generic_u8string();
    return std::string(folder.begin(), folder.end());
#else
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
#endif
}

// The arguments as UTF-8 text: on Windows from the wide command line, so that no character is
// lost to the 8-bit code page.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
#if defined(_WIN32)
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> r;
        for (int i = 0; i < count; ++i) {
            std::u8string text = fs::path(wide[i]).u8string();
            r.emplace_back(text.begin(), text.end());
        }
        LocalFree(wide);
        return r;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

bool inputIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

// Runs the texts and files in order; stops at the first that stops on an error.
int runInputs(hostsim::Host& host, const std::vector<std::pair<bool, std::string>>& inputs) {
    for (const auto& [isText, item] : inputs) {
        std::string text = item, source;
        if (!isText) {
            std::ifstream in(fs::path(std::u8string(item.begin(), item.end())), std::ios::binary);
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
#if defined(_WIN32)
    // Lines end with "\n" as the host language writes them, without a carriage return added.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::vector<std::string> arguments = utf8Arguments(argc, argv);
    std::vector<char*> argumentText;
    for (auto& a : arguments)
        argumentText.push_back(a.data());
    argumentText.push_back(nullptr);
    Options options;
    std::string error;
    if (!parseOptions(static_cast<int>(arguments.size()), argumentText.data(), options, error)) {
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
    } else if (inputIsTerminal()) {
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
