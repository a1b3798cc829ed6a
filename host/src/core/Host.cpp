// The simulated host: script runs, idle work, plug-ins and the scene file.
#include <algorithm>
#include <cctype>
#include <hostsim/core/Host.h>

#include "base/Utf8Path.h"
#include <hostsim/core/ThreadPool.h>

#include "PluginLoader.h"
#include "lang/Interpreter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace hostsim {

namespace {
// The thread that made the host, and the lock of the idle queue, the one thing other threads
// may reach.
std::thread::id gMainThread;
// Guards idleQueue_, which queueIdleCommand may be given from any thread.
std::mutex gIdleQueueLock;
} // namespace

// Returns true, after printing the refusal to stderr rather than to output_, when the calling
// thread is not the one that constructed the host; callers give up and return their failure value.
bool Host::refusedOffMainThread(const char* what) {
    if (std::this_thread::get_id() == gMainThread)
        return false;
    std::fprintf(stderr, "// Error: %s refused: not on the main thread\n", what);
    return true;
}

Host& Host::instance() {
    // Made on the first call, so the thread that first calls instance() becomes the main thread.
    static Host host;
    return host;
}

Host::Host()
    : interpreter_(std::make_unique<Interpreter>(commands_, output_)),
      loader_(std::make_unique<PluginLoader>()), versionText_(HOST_VERSION_TEXT) {
    gMainThread = std::this_thread::get_id();
    std::error_code ec;
    // On failure current_path gives an empty path, so the workspace is empty and sceneFolder()
    // becomes "/scenes".
    workspace_ = utf8Text(fs::current_path(ec));
    currentFile_ = sceneFolder() + "/untitled";
}

Host::~Host() {
    try {
        // A destructor must not throw, so any failure while unloading plug-ins is dropped here.
        loader_->unloadAll();
    } catch (...) {
    }
}

MStatus Host::execute(const std::string& text, Value* result, const std::string& sourceName) {
    if (refusedOffMainThread(("command \"" + text + "\"").c_str()))
        return MS::kFailure;
    return interpreter_->run(text, result, sourceName);
}

MStatus Host::executeInteractive(const std::string& text, const std::string& sourceName) {
    // Unlike execute, this does not check the thread; the interpreter is given runIdle to call
    // while the script runs, and idle work runs once more after it ends.
    MStatus status = interpreter_->run(text, nullptr, sourceName, [this] { runIdle(); });
    runIdle();
    return status;
}

void Host::setScriptStepLimit(std::uint64_t steps) {
    interpreter_->setStepLimit(steps);
}

MStatus Host::sourceFile(const std::string& path) {
    if (refusedOffMainThread(("source \"" + path + "\"").c_str()))
        return MS::kFailure;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        output_.write(OutputKind::Error, "Cannot find file \"" + path + "\" for source statement.");
        return MS::kFailure;
    }
    std::stringstream text;
    text << in.rdbuf();
    return interpreter_->run(text.str(), nullptr, path);
}

void Host::queueIdleCommand(const std::string& text) {
    std::lock_guard<std::mutex> lock(gIdleQueueLock);
    idleQueue_.push_back(text);
}

bool Host::hasIdleWork() const {
    std::lock_guard<std::mutex> lock(gIdleQueueLock);
    // The lock is held across the callback check as well as the queue check.
    return !idleQueue_.empty() || !callbacks_.idsFor(eventTopic("idle")).empty();
}

void Host::runIdle() {
    // Idle callbacks fire before queued commands run.
    callbacks_.fire(eventTopic("idle"));
    std::vector<std::string> queued;
    {
        std::lock_guard<std::mutex> lock(gIdleQueueLock);
        // The queue is swapped out under the lock and run without it, so a command that queues
        // another does not deadlock; what it queues waits for the next runIdle.
        queued.swap(idleQueue_);
    }
    for (const auto& text : queued)
        execute(text);
}

void Host::setPluginPath(std::vector<std::string> folders) {
    pluginPath_ = std::move(folders);
}

MStatus Host::loadPlugin(const std::string& nameOrPath, std::string* loadedName) {
    return loader_->load(nameOrPath, pluginPath_, loadedName);
}
MStatus Host::unloadPlugin(const std::string& name) {
    return loader_->unload(name);
}
bool Host::isPluginLoaded(const std::string& name) const {
    return loader_->isLoaded(name);
}
std::vector<std::string> Host::loadedPlugins() const {
    return loader_->names();
}
void Host::addUnloadHook(std::function<void(const std::string&)> hook) {
    loader_->addUnloadHook(std::move(hook));
}

void Host::setWorkspace(const std::string& folder) {
    // Checked before the workspace changes: an untitled scene moves to the new scene folder, while
    // a named file keeps its path; with workspace "/w" the file "/w/scenes/untitled" becomes
    // "/x/scenes/untitled" after setWorkspace("/x").
    bool untitled = currentFile_ == sceneFolder() + "/untitled";
    workspace_ = folder;
#if defined(_WIN32)
    std::replace(workspace_.begin(), workspace_.end(), '\\', '/');
#endif
    if (untitled)
        currentFile_ = sceneFolder() + "/untitled";
}

std::string Host::sceneFolder() const {
    return workspace_ + "/scenes";
}

void Host::setCurrentFile(const std::string& given) {
    std::error_code ec;
    std::string path = given;
#if defined(_WIN32)
    // The host keeps scene paths with "/" whichever separator they were given with.
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    // A drive-letter path ("D:/projects/x.ma") is already absolute on the host's own platform:
    // it is kept as it stands, so scenes of that platform can be simulated here.
    bool drivePath = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                     path[1] == ':' && (path[2] == '/' || path[2] == '\\');
    // Other relative paths are resolved against the process's working directory, not the
    // workspace; if that fails, the error is dropped and the empty path that results is stored.
    currentFile_ = drivePath ? path : utf8Text(fs::absolute(utf8Path(path), ec).lexically_normal());
    // The extension names the type; a name without one keeps the type the scene has.
    std::string extension = utf8Text(utf8Path(path).extension());
    // The comparison is case-sensitive, so ".MA" leaves fileType_ unchanged.
    if (extension == ".mb")
        fileType_ = "mayaBinary";
    else if (extension == ".ma")
        fileType_ = "mayaAscii";
}

void Host::addSceneParticipant(SceneParticipant* participant) {
    participants_.push_back(participant);
}
void Host::removeSceneParticipant(SceneParticipant* participant) {
    // Removes every copy of the pointer, if it was added more than once.
    std::erase(participants_, participant);
}

void Host::fireSceneMessage(MSceneMessage::Message message) {
    callbacks_.fire(sceneTopic(message));
}

MStatus Host::newScene() {
    fireSceneMessage(MSceneMessage::kBeforeNew);
    for (auto* p : participants_)
        p->clearScene();
    currentFile_ = sceneFolder() + "/untitled";
    fileType_ = "mayaBinary";
    fireSceneMessage(MSceneMessage::kAfterNew);
    return MS::kSuccess;
}

MStatus Host::openScene(const std::string& path) {
    std::error_code ec;
    // A missing file is reported before kBeforeOpen fires, so the current scene is left as it is.
    if (!fs::is_regular_file(path, ec)) {
        output_.write(OutputKind::Error, "File not found: \"" + path + "\".");
        return MS::kFailure;
    }
    fireSceneMessage(MSceneMessage::kBeforeOpen);
    for (auto* p : participants_)
        p->clearScene();
    setCurrentFile(path);
    // readingFile_ is set only while the file is sourced; a failing script still clears it and
    // fires kAfterOpen, and its status is returned.
    readingFile_ = true;
    MStatus status = sourceFile(path);
    readingFile_ = false;
    fireSceneMessage(MSceneMessage::kAfterOpen);
    return status;
}

MStatus Host::saveScene() {
    // A scene still at the untitled path of the current workspace can't be saved.
    if (currentFile_ == sceneFolder() + "/untitled") {
        output_.write(OutputKind::Error, "The scene has no name yet: use file -rename first.");
        return MS::kFailure;
    }
    fireSceneMessage(MSceneMessage::kBeforeSave);
    std::string script = "// hostsim scene\n";
    for (auto* p : participants_)
        p->writeScene(script);
    // trunc empties an existing file before writing; on a failed write kAfterSave does not fire,
    // though kBeforeSave already has.
    std::ofstream out(currentFile_, std::ios::binary | std::ios::trunc);
    if (!out || !(out << script) || !(out.flush())) {
        output_.write(OutputKind::Error, "Unable to save the scene to \"" + currentFile_ + "\".");
        return MS::kFailure;
    }
    out.close();
    fireSceneMessage(MSceneMessage::kAfterSave);
    return MS::kSuccess;
}

void Host::exit() {
    if (exited_)
        return;
    // While plug-in code runs, exit is put off until it returns; exited_ keeps a later call from
    // firing kMayaExiting a second time.
    if (loader_->pluginCodeRunning()) {
        loader_->whenNoPluginCodeRuns([this] { exit(); });
        return;
    }
    exited_ = true;
    fireSceneMessage(MSceneMessage::kMayaExiting);
    loader_->unloadAll();
}

void Host::reset() {
    // Plug-ins are unloaded before callbacks and commands are cleared, so their uninitializePlugin
    // still finds what it registered.
    loader_->unloadAll();
    callbacks_.clear();
    idleQueue_.clear();
    interpreter_->reset();
    for (auto* p : participants_)
        p->resetHost();
    currentFile_ = sceneFolder() + "/untitled";
    fileType_ = "mayaBinary";
    readingFile_ = false;
    commands_.clearResults();
    exited_ = false;
    quitRequested_ = false;
    output_.clear();
    ThreadPoolState::reset();
}

} // namespace hostsim
