// Parses host-language text into statements. A syntax error is reported as ParseError.
#pragma once
#include "Ast.h"
#include <stdexcept>

namespace hostsim::lang {

struct ParseError : std::runtime_error {
    int line;
    ParseError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

std::vector<StmtPtr> parse(const std::string& text);

} // namespace hostsim::lang
