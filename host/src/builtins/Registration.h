// Each group of built-in commands registers itself with the host; installBuiltins calls them.
#pragma once
#include <hostsim/core/Host.h>

namespace hostsim {

void registerLanguageCommands(Host& host);
void registerFileSystemCommands(Host& host);
void registerSceneCommands(Host& host);
void registerSceneGraphCommands(Host& host);
void registerViewCommands(Host& host);
void registerAnimCommands(Host& host);
void registerUnitCommands(Host& host);
void registerConstraintCommands(Host& host);

} // namespace hostsim
