// Which loaded library holds a piece of code: the base address the system loaded it at.
#pragma once

namespace hostsim {

// The base address of the library or program whose code holds the address; nullptr when none
// does.
const void* moduleBaseOf(const void* address);

} // namespace hostsim
