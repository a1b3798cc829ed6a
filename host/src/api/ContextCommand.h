// Runs of the context commands plug-ins register: each makes a tool context, or edits or
// queries one that the same command made.
#pragma once
#include <MArgList.h>
#include <MPxCommand.h>
#include <hostsim/base/Value.h>

#include <string>

namespace hostsim {

// One run of a context command: create (the name from the arguments or a new one), or edit and
// query an existing context that this command made. The contexts are kept by Tools.
MStatus runContextCommand(const std::string& command, const std::string& owner, void* (*creator)(),
                          const MArgList& args, Value& result);

} // namespace hostsim
