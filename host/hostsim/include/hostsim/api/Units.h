// The host's time count: ticks per time unit, and the frame units it knows.
#pragma once
#include <MTime.h>
#include <MTypes.h>

namespace hostsim {

// Ticks in one time unit (the host counts 6000 a second); 0 for an invalid unit. The units the
// host knows run from MTime::kHours to kLastTimeUnit.
OPENMAYA_EXPORT double ticksPerUnit(MTime::Unit unit);
constexpr MTime::Unit kLastTimeUnit = MTime::kNTSCField;

} // namespace hostsim
