/*
 * Feeds scripted touch events to a TouchTracker and checks what each NextFrame call returns. The
 * first test runs a table of scripts, turning the phase of the first touch in each frame into a
 * letter and comparing the whole string. The second checks positions and order with two fingers
 * down.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/touch_tracker.h"

namespace regrow {
namespace {

// Events between frames, and the first touch each frame shows ("-" for none).
struct Case {
    const char* name;
    std::vector<std::string> framesOfEvents;  // per frame: events before it, e.g. "d0 u0"
    std::string expected;                     // phases of the first touch, frame by frame
};

char Letter(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return 'B';
        case TouchPhase::Moved: return 'M';
        case TouchPhase::Stationary: return 'S';
        case TouchPhase::Ended: return 'E';
        case TouchPhase::Canceled: return 'C';
    }
    return '?';
}

TEST(TouchTracker, EveryPhaseChangeGetsItsOwnFrame) {
    // Several events before one frame must come out one phase per frame: "d0 u0 d0 u0" reads B, E,
    // B, E over four calls, and the fifth is empty.
    const Case cases[] = {
        {"click within one frame", {"d0 u0", "", ""}, "BE-"},
        {"press, hold, release", {"d0", "", "u0", ""}, "BSE-"},
        {"drag", {"d0", "m0", "m0 u0", ""}, "BME-"},
        {"cancelled", {"d0", "c0", ""}, "BC-"},
        {"two clicks in one gap", {"d0 u0 d0 u0", "", "", "", ""}, "BEBE-"},
        {"second finger lifts first", {"d0", "d1", "u1", "u0", ""}, "BSSE-"},
        {"up without down", {"u0", ""}, "--"},
    };
    for (const Case& c : cases) {
        TouchTracker t;
        std::string seen;
        for (const std::string& events : c.framesOfEvents) {
            // An event is a kind letter and a one-digit id, with one space between events, hence
            // the step of 3: "d0 u0" is read at 0 and 3.
            for (std::size_t i = 0; i + 1 < events.size() + 1; i += 3) {
                if (events.size() < i + 2) break;
                char kind = events[i];
                int id = events[i + 1] - '0';
                if (kind == 'd') t.Down(id, {10, 20});
                if (kind == 'm') t.Move(id, {15, 25});
                if (kind == 'u') t.Up(id, {15, 25});
                if (kind == 'c') t.Cancel(id);
            }
            auto touches = t.NextFrame();
            // Only the front touch is recorded, so finger 1 going down and up behind finger 0
            // still reads S.
            seen += touches.empty() ? '-' : Letter(touches[0].phase);
        }
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(TouchTracker, TheFirstFingerStaysFirstAndEndsWhereItWasLifted) {
    TouchTracker t;
    t.Down(5, {1, 1});
    t.NextFrame();
    t.Down(9, {2, 2});
    auto both = t.NextFrame();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].position, (Vec2{1, 1}));
    // No Move comes before this Up, so the Ended position can only come from the Up itself.
    t.Up(5, {300, 400});
    auto f = t.NextFrame();
    EXPECT_EQ(f[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f[0].position, (Vec2{300, 400}));
    // Finger 5 had its Ended frame, so finger 9 is now at the front.
    auto after = t.NextFrame();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].position, (Vec2{2, 2}));
}

}  // namespace
}  // namespace regrow
