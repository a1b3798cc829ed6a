/*
 * Turns the runner's arguments into Options in one pass over argv, and holds the usage text the
 * runner prints.
 */
#include "Options.h"

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    bool filesOnly = false;
    // For example, -c "x;" a.mel -- -b gives the inputs (text "x;"), (file a.mel) and (file -b),
    // in that order.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An empty argument counts as a file name; a lone "-" starts with '-' and so ends in the
        // unknown-option error.
        if (filesOnly || a.empty() || a[0] != '-') {
            options.inputs.emplace_back(false, a);
            continue;
        }
        if (a == "--") {
            filesOnly = true;
        } else if (a == "-h" || a == "--help") {
            options.help = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (a == "--plugin-path" || a == "--workspace" || a == "-c") {
            // An option that needs a value but comes last fails here instead of reading past argv.
            if (i + 1 >= argc) {
                error = "option " + a + " needs an argument";
                return false;
            }
            std::string value = argv[++i];
            // The value is taken as it is, even when it starts with '-'.
            if (a == "--plugin-path")
                options.pluginPath.push_back(value);
            else if (a == "--workspace")
                options.workspace = value;
            else
                options.inputs.emplace_back(true, value);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

std::string usageText() {
    // HOST_VERSION_TEXT and HOST_PLUGIN_SUFFIX are string-literal macros, joined to the text at
    // compile time.
    return "usage: hostsim [OPTION]... [FILE]...\n"
           "Runs host-language text in the stand-in host (host " HOST_VERSION_TEXT "):\n"
           "the texts of -c and the FILEs in the order given, or, with neither, standard\n"
           "input; at a terminal, each statement as soon as it is typed (a statement ends\n"
           "with \";\" or \"}\"). The pending idle work runs after every top-level statement.\n"
           "\n"
           "  -c TEXT             run TEXT (may be given more than once)\n"
           "  --plugin-path DIR   a folder loadPlugin NAME searches for NAME" HOST_PLUGIN_SUFFIX
           ".so;\n"
           "                      may be given more than once (default: ../plugins beside\n"
           "                      the runner)\n"
           "  --workspace DIR     the host's workspace: a new scene is DIR/scenes/untitled\n"
           "                      (default: the current folder)\n"
           "  --version           print the host version and exit\n"
           "  -h, --help          print this text and exit\n"
           "  --                  the arguments after it are FILEs, even when they start\n"
           "                      with \"-\"\n"
           "\n"
           "Exit status: 0; 1 when a script stopped on an error (at a terminal: when any\n"
           "statement did) or a FILE cannot be read; 2 for a wrong command line.\n";
}
