// Small pieces the built-in commands share.
#pragma once

#include <MStatus.h>
#include <hostsim/Host.h>

#include <string>

namespace hostsim {

// Reports an error the way a failing built-in does and returns the failure to hand back.
inline MStatus fail(Host& host, const std::string& text) {
    host.output().write(OutputKind::Error, text);
    return MS::kFailure;
}

} // namespace hostsim
