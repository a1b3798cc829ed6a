// The host's script output: the lines that info, warnings, errors and prints leave.
#pragma once
#include <MTypes.h>
#include <functional>
#include <string>
#include <vector>

namespace hostsim {

enum class OutputKind { Info, Warning, Error, Print, Result };

struct OutputLine {
    OutputKind kind;
    std::string text;
};

class OPENMAYA_EXPORT Output {
  public:
    // Info, warning, error and result texts are whole lines; a print is written as it stands.
    void write(OutputKind kind, const std::string& text);
    // The text as the runner shows it: "// Warning: TEXT", "// Error: TEXT", prints unchanged.
    static std::string format(const OutputLine& line);

    const std::vector<OutputLine>& lines() const { return lines_; }
    std::string text() const; // every line formatted, in order
    void clear() { lines_.clear(); }
    // Error lines written since the host started; never goes back.
    std::size_t errorCount() const { return errors_; }
    // Also forward every line to a listener (the runner prints to standard output).
    void setListener(std::function<void(const OutputLine&)> listener) {
        listener_ = std::move(listener);
    }

  private:
    std::vector<OutputLine> lines_;
    std::size_t errors_ = 0;
    std::function<void(const OutputLine&)> listener_;
};

} // namespace hostsim
