// Fuzz target: any text given to the host language must end in a result or a clear error,
// never in a crash, a hang or a sanitizer report.
//
// Commands that reach outside the process (files written or read as scripts, plug-in
// libraries, quitting) are taken out of this host's registry first; the rest of the language
// and the in-process commands stay.
#include <hostsim/builtins/Builtins.h>
#include <hostsim/core/Host.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Flags of the file command that write or read scene files at paths the input names.
bool touchesFiles(const std::vector<hostsim::ArgItem>& args) {
    for (const auto& item : args) {
        if (!item.flagWord)
            continue;
        const std::string word = item.value.asString();
        if (word == "-s" || word == "-save" || word == "-o" || word == "-open")
            return true;
    }
    return false;
}

void prepareHost() {
    hostsim::Host& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    host.output().setListener(nullptr);
    auto& commands = host.commands();
    for (const char* name : {"source", "sysFile", "loadPlugin", "unloadPlugin", "quit"})
        commands.remove(name);
    // file stays for -new, -rename, -type and the queries; saving and opening are refused.
    if (const hostsim::CommandEntry* file = commands.find("file")) {
        hostsim::CommandEntry guarded = *file;
        hostsim::CommandFunction run = file->run;
        guarded.run = [run](std::vector<hostsim::ArgItem> args, hostsim::Value& result) -> MStatus {
            if (touchesFiles(args))
                return MS::kFailure;
            return run(std::move(args), result);
        };
        commands.remove("file");
        commands.add(std::move(guarded));
    }
    // Endless loops are legal scripts; the fuzzer stops them after a bounded amount of work.
    host.setScriptStepLimit(20000);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepareHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static unsigned runs = 0;
    hostsim::Host& host = hostsim::Host::instance();
    host.execute(std::string(reinterpret_cast<const char*>(data), size));
    host.runIdle();
    // Inputs may leave procedures, variables and scene nodes behind for the next ones; a
    // periodic reset keeps memory bounded while still letting state carry over.
    if (++runs % 64 == 0 || host.output().lines().size() > 10000)
        host.reset();
    return 0;
}
