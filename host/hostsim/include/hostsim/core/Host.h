// The simulated host: one per process. The runner, the tests and the host layers reach its
// parts (script output, commands, callbacks, idle work, plug-ins, scene file) through it.
#pragma once
#include <MSceneMessage.h>
#include <cstdint>
#include <functional>
#include <hostsim/base/Commands.h>
#include <hostsim/base/Output.h>
#include <hostsim/base/SceneParticipant.h>
#include <hostsim/base/Value.h>
#include <hostsim/core/Callbacks.h>
#include <memory>
#include <string>
#include <vector>

namespace hostsim {

class Interpreter;
class PluginLoader;

class OPENMAYA_EXPORT Host {
  public:
    static Host& instance();

    Output& output() { return output_; }
    CommandRegistry& commands() { return commands_; }
    Callbacks& callbacks() { return callbacks_; }
    Interpreter& interpreter() { return *interpreter_; }

    // Runs host-language text at top level. Errors are shown on the script output and end the
    // text; the status tells whether it ran to its end. Idle work is not run here.
    MStatus execute(const std::string& text, Value* result = nullptr,
                    const std::string& sourceName = "");
    // Runs a script file (the host language); its global procs become known.
    MStatus sourceFile(const std::string& path);
    // Runs a text like the interactive host: each top-level statement, then the idle work.
    MStatus executeInteractive(const std::string& text, const std::string& sourceName = "");
    // Test aid: stop a text (with an error) once it has run this many statements; 0, the
    // default, sets no limit. Fuzzing uses it to end endless loops.
    void setScriptStepLimit(std::uint64_t steps);

    // Idle: one round of "idle" event callbacks, then the texts queued for idle, in order.
    void queueIdleCommand(const std::string& text);
    void runIdle();
    bool hasIdleWork() const;

    // Plug-ins.
    void setPluginPath(std::vector<std::string> folders);
    const std::vector<std::string>& pluginPath() const { return pluginPath_; }
    MStatus loadPlugin(const std::string& nameOrPath, std::string* loadedName = nullptr);
    // Asked for while plug-in code runs (from a plug-in's command, callback, tool handler or
    // entry point), the unload happens when the outermost call into plug-in code returns.
    MStatus unloadPlugin(const std::string& name);
    bool isPluginLoaded(const std::string& name) const;
    std::vector<std::string> loadedPlugins() const;
    // Run before a plug-in library is closed, with the plug-in's name: host layers drop the
    // objects the plug-in made (tool contexts) while its code is still loaded.
    void addUnloadHook(std::function<void(const std::string&)> hook);
    PluginLoader& plugins() { return *loader_; }

    // Scene file state and its messages.
    void setWorkspace(const std::string& folder); // scenes live in folder + "/scenes"
    std::string sceneFolder() const;
    const std::string& currentFile() const { return currentFile_; }
    const std::string& fileType() const { return fileType_; }
    bool isReadingFile() const { return readingFile_; }
    void setCurrentFile(const std::string& path);
    void setFileType(const std::string& type) { fileType_ = type; }
    MStatus newScene();
    MStatus openScene(const std::string& path);
    MStatus saveScene();
    void addSceneParticipant(SceneParticipant* participant);
    void removeSceneParticipant(SceneParticipant* participant);
    void fireSceneMessage(MSceneMessage::Message message);

    // Host exit: the exiting message, then every plug-in is unloaded. Only the first call acts.
    // Asked for while plug-in code runs, it happens when that code has returned.
    void exit();
    bool hasExited() const { return exited_; }
    // Set by the quit command: the runner stops after the running text.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Back to a fresh host: plug-ins unloaded, callbacks, procedures, idle work, output and
    // scene cleared. Built-in commands stay.
    void reset();

    // The result slot of the command being run (MPxCommand::setResult writes here).
    Value& currentResult() { return commands_.currentResult(); }
    void pushResult() { commands_.pushResult(); }
    Value popResult() { return commands_.popResult(); }

    const std::string& versionText() const { return versionText_; }

    // The host's threading rule: commands, API calls and callback registrations belong to its
    // main thread (the one that made the host); other threads may only queue idle commands.
    // Called off the main thread, this writes "// Error: " + what + " refused: not on the main
    // thread" to standard error and gives true, and the caller fails.
    static bool refusedOffMainThread(const char* what);

  private:
    Host();
    ~Host();

    Output output_;
    CommandRegistry commands_;
    Callbacks callbacks_;
    std::unique_ptr<Interpreter> interpreter_;
    std::unique_ptr<PluginLoader> loader_;
    std::vector<std::string> idleQueue_;
    std::vector<std::string> pluginPath_;
    std::vector<SceneParticipant*> participants_;
    std::string workspace_;
    std::string currentFile_;
    std::string fileType_ = "mayaBinary"; // the type of a new scene
    bool readingFile_ = false;
    bool exited_ = false;
    bool quitRequested_ = false;
    std::string versionText_;
};

// Topic names under which host callbacks are registered.
OPENMAYA_EXPORT std::string sceneTopic(MSceneMessage::Message message);
OPENMAYA_EXPORT std::string eventTopic(const std::string& event);

} // namespace hostsim
