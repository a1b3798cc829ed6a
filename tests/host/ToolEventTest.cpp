// Mouse events as tool contexts see them: the host's button and modifier values, and what an
// event made by the host reports.
#include "HostFixture.h"

#include <MEvent.h>
#include <hostsim/api/ApiAccess.h>

namespace {

TEST(ToolEventTest, ButtonsAndModifiersHaveTheHostsValues) {
    // Plug-ins compare and store these numbers: they must be the host's own.
    EXPECT_EQ(MEvent::shiftKey, 1);
    EXPECT_EQ(MEvent::controlKey, 4);
    EXPECT_EQ(MEvent::kLeftMouse, 64);
    EXPECT_EQ(MEvent::kMiddleMouse, 128);
}

TEST(ToolEventTest, EventReportsPositionButtonAndModifiers) {
    const struct {
        unsigned int modifiers;
        bool none, shift, control;
    } cases[] = {{0, true, false, false},
                 {MEvent::shiftKey, false, true, false},
                 {MEvent::controlKey, false, false, true},
                 {MEvent::shiftKey | MEvent::controlKey, false, true, true}};
    for (const auto& c : cases) {
        MEvent event = hostsim::ApiAccess::event(-3, 700, MEvent::kMiddleMouse, c.modifiers);
        short x = 0, y = 0;
        EXPECT_TRUE(event.getPosition(x, y));
        EXPECT_EQ(x, -3);
        EXPECT_EQ(y, 700);
        MStatus status(MS::kFailure);
        EXPECT_EQ(event.mouseButton(&status), MEvent::kMiddleMouse);
        EXPECT_TRUE(status);
        EXPECT_EQ(event.isModifierNone(), c.none) << c.modifiers;
        EXPECT_EQ(event.isModifierShift(), c.shift) << c.modifiers;
        EXPECT_EQ(event.isModifierControl(), c.control) << c.modifiers;
        EXPECT_EQ(static_cast<unsigned int>(event.modifiers()), c.modifiers);
    }
    MEvent event;
    EXPECT_TRUE(event.isModifierNone());
    event.setModifiers(MEvent::controlKey);
    event.setPosition(5, 6);
    short x = 0, y = 0;
    event.getPosition(x, y);
    EXPECT_EQ(x + y, 11);
    EXPECT_TRUE(event.isModifierControl());
}

} // namespace
