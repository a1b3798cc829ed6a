#include "motionArkSession.h"

#include <memory>

namespace {
// The plug-in's one session. Held here so that a library unloaded without its unload entry
// having run still ends it.
std::unique_ptr<motionArkSession> current;
} // namespace

void motionArkSession::begin() {
    current.reset();
    current = std::make_unique<motionArkSession>();
}

void motionArkSession::end() {
    current.reset();
}

motionArkSession& session() {
    return *current;
}

const MString& motionArkSession::browseRoots() {
    if (browseDirectory.length() == 0)
        browseDirectory = backupRoot;
    return browseDirectory;
}
