// Node messages (node added, attribute changed, name changed, pre-removal), fed by the scene.
#pragma once

namespace hostsim {

// Turns the scene's changes into node messages; installed once with the host's built-ins.
void installNodeMessages();

} // namespace hostsim
