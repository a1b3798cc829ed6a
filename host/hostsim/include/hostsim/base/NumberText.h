// The host's text of a number: whole numbers with all their digits, others as the shortest
// decimal text that reads back as the same double.
#pragma once
#include <MTypes.h>
#include <string>

namespace hostsim {

OPENMAYA_EXPORT std::string numberText(double value);

// Writes the host's text of a number into [buffer, last) and gives its end; 64 bytes suffice.
// MString and Value write their numbers with it, without a std::string between.
char* writeNumberText(double value, char* buffer, char* last);

} // namespace hostsim
