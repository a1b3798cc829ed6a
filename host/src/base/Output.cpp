// The script output and its text as the runner shows it.
#include <hostsim/base/Output.h>

namespace hostsim {

void Output::write(OutputKind kind, const std::string& text) {
    lines_.push_back({kind, text});
    if (kind == OutputKind::Error)
        ++errors_;
    if (listener_)
        listener_(lines_.back());
}

std::string Output::format(const OutputLine& line) {
    switch (line.kind) {
    case OutputKind::Info:
        return line.text + "\n";
    case OutputKind::Warning:
        return "// Warning: " + line.text + "\n";
    case OutputKind::Error:
        return "// Error: " + line.text + "\n";
    case OutputKind::Result:
        return "// Result: " + line.text + "\n";
    case OutputKind::Print:
        return line.text;
    }
    return line.text;
}

std::string Output::text() const {
    std::string out;
    for (const auto& l : lines_)
        out += format(l);
    return out;
}

} // namespace hostsim
