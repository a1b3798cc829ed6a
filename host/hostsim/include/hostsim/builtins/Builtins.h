// The stand-in host's built-in commands: the language's (exists, source, eval, ...), the file
// system's, the scene file's, the scene graph's, views and tools, animation and constraints.
#pragma once
#include <hostsim/core/Host.h>

namespace hostsim {

// Registers every built-in command with the host and the scene types and scene participants
// they work on. The runner and the tests call it once before running scripts; a second call on
// the same host does nothing.
OPENMAYA_EXPORT void installBuiltins(Host& host);

} // namespace hostsim
