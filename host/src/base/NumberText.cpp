// The host's text of a number: whole numbers with all their digits, others as the shortest
// decimal text that reads back as the same double.
#include <hostsim/base/NumberText.h>

#include <charconv>
#include <cmath>

namespace hostsim {

char* writeNumberText(double value, char* buffer, char* last) {
    auto copy = [&](const char* text) {
        for (; *text; ++text)
            *buffer++ = *text;
        return buffer;
    };
    if (std::isnan(value))
        return copy("nan");
    if (std::isinf(value))
        return copy(value < 0 ? "-inf" : "inf");
    if (value == 0)
        return copy("0");
    // Whole numbers keep all their digits ("100000", not "1e+05").
    std::to_chars_result r;
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        r = std::to_chars(buffer, last, static_cast<long long>(value));
    else
        r = std::to_chars(buffer, last, value);
    return r.ec == std::errc() ? r.ptr : copy("0");
}

std::string numberText(double value) {
    char buffer[64];
    return std::string(buffer, writeNumberText(value, buffer, buffer + sizeof buffer));
}

} // namespace hostsim
