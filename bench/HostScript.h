// Runs host-language text in the stand-in host for the benchmarks that drive it; prints the
// script output on failure and clears it either way, so output never piles up between runs.
#pragma once
#include <hostsim/core/Host.h>

#include <iostream>
#include <string>

inline bool runHostScript(const std::string& text) {
    auto& host = hostsim::Host::instance();
    bool ok = static_cast<bool>(host.execute(text));
    if (!ok)
        std::cerr << host.output().text();
    host.output().clear();
    return ok;
}
