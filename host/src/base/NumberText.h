// The host's text of a number, written into a caller's buffer (MString and Value use it).
#pragma once

namespace hostsim {

// Writes the host's text of a number into [buffer, last) and gives its end; 64 bytes suffice.
char* writeNumberText(double value, char* buffer, char* last);

} // namespace hostsim
