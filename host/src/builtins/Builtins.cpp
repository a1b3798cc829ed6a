// The one entry that installs the built-in commands.
#include <hostsim/builtins/Builtins.h>

#include "builtins/Registration.h"

namespace hostsim {

void installBuiltins(Host& host) {
    if (host.commands().find("exists"))
        return; // installed already
    registerLanguageCommands(host);
    registerFileSystemCommands(host);
    registerSceneCommands(host);
    registerSceneGraphCommands(host);
    registerViewCommands(host);
    registerAnimCommands(host);
}

} // namespace hostsim
