// The syntax a plug-in command's syntax creator gave, handed to each new command object.
#pragma once
#include <MPxCommand.h>
#include <MSyntax.h>

namespace hostsim {

void setCommandSyntax(MPxCommand& command, const MSyntax& syntax);

} // namespace hostsim
