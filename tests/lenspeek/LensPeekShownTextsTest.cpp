// The fixed texts the camera tool shows, byte for byte: information and error lines and the
// lines it writes to standard output (its help and title texts are pinned with the tool's
// looks). The spellings ("reseted", "turnning") are what the suite's scripts match on: a
// "corrected" text must fail here.
#include "LensPeekFixture.h"

#include <MSceneMessage.h>

#include <functional>

namespace {

class LensPeekShownTextsTest;

struct ShownCase {
    const char* name;
    std::function<void(LensPeekShownTextsTest&)> provoke;
    std::vector<std::string> infos;
    std::vector<std::string> errors;
    std::string standardOutput;
};

class LensPeekShownTextsTest : public LensPeekTest, public testing::WithParamInterface<ShownCase> {
  public:
    using LensPeekTest::eval;
    using LensPeekTest::gesture;
    using LensPeekTest::host;
    using LensPeekTest::run;
    using LensPeekTest::saveAs;
};

// A new context whose registration of the scene callback for the message is refused.
std::function<void(LensPeekShownTextsTest&)> refused(MSceneMessage::Message message) {
    return [message](LensPeekShownTextsTest& t) {
        t.host().callbacks().refuse(hostsim::sceneTopic(message));
        t.eval("lensPeekToolContext");
        t.host().callbacks().refuse(hostsim::sceneTopic(message), false);
    };
}

const ShownCase shownCases[] = {
    {"ResetAtSave",
     [](LensPeekShownTextsTest& t) {
         t.gesture("left", 400, 250, 700, 250);
         t.saveAs("reset.ma");
     },
     {"lensPeek: The camera \"cam1\" has been reseted :)"},
     {},
     ""},
    {"BeforeSaveRefused",
     refused(MSceneMessage::kBeforeSave),
     {},
     {},
     "AddCallback (Before Save) failed\n"},
    {"AfterNewRefused",
     refused(MSceneMessage::kAfterNew),
     {},
     {},
     "AddCallback (After New) failed\n"},
    {"AfterOpenRefused",
     refused(MSceneMessage::kAfterOpen),
     {},
     {"Error turnning on the reset action :("},
     "AddCallback (After Open) failed\n"},
    {"RemovalFailed",
     [](LensPeekShownTextsTest& t) {
         std::string ctx = t.eval("lensPeekToolContext").asString();
         auto ids = t.host().callbacks().idsFor(hostsim::sceneTopic(MSceneMessage::kAfterOpen));
         ASSERT_FALSE(ids.empty());
         ASSERT_OK(t.host().callbacks().remove(ids.back())); // the new context's own
         t.run("lensPeekToolContext -e -re false " + ctx);
     },
     {},
     {"Error turnning off the reset action :("},
     ""},
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}
} // namespace

TEST_P(LensPeekShownTextsTest, AreShownByteForByte) {
    const ShownCase& c = GetParam();
    clearOutput();
    testing::internal::CaptureStdout();
    c.provoke(*this);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.standardOutput);
    EXPECT_EQ(infos(), c.infos);
    EXPECT_EQ(errors(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(LensPeek, LensPeekShownTextsTest, testing::ValuesIn(shownCases),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.name);
                         });
