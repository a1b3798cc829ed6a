// Values quoted for host command texts read back unchanged in the host's language.
#include "HostFixture.h"

#include <CommandText.h>

namespace {

class CommandTextTest : public HostFixture {};

TEST_F(CommandTextTest, QuotedValuesReadBackUnchanged) {
    for (std::string value : {"plain", "", "with space", "a\"b\"", "back\\slash\\", "tab\there",
                              "line\nbreak\r", "$notAVariable", "semi;colon", "`backtick`",
                              "{brace}", "-flag", "caf\xc3\xa9", "D:/scenes/shot 01.ma"}) {
        MString quoted = quotedForCommand(hostsim::toMString(value));
        EXPECT_EQ(eval("string $v = " + hostsim::toStd(quoted) + "; $v;").asString(), value)
            << hostsim::toStd(quoted);
    }
}

// Every character of a value, whatever its code, appears as itself and not as a number.
TEST_F(CommandTextTest, EveryByteStaysACharacter) {
    std::string value;
    for (int c = 1; c < 256; ++c)
        value += static_cast<char>(c);
    // The host's 8-bit text of every code (on Windows, the ANSI code page's characters).
    MString text(value.c_str());
    MString quoted = quotedForCommand(text);
    EXPECT_EQ(eval("string $v = " + hostsim::toStd(quoted) + "; $v;").asString(),
              hostsim::toStd(text));
}

} // namespace
