#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "autoplay/auto_player.h"
#include "autoplay/run_report.h"
#include "platform/headless/headless_driver.h"

namespace regrow::autoplay {

struct AutoplayOptions {
    bool newGame = false;
    std::uint64_t seed = 1;
    std::string reportDir;    // empty: no report
    double maxMinutes = 300;  // a run that has not ended by then stops
    bool terminal = false;    // a progress bar instead of plain lines
};

struct AutoplayResult {
    bool finished = false;
    std::string summary;     // the game's own end text
    double playSeconds = 0;  // simulated
    long long frames = 0;
    double wallSeconds = 0;
    PlayerStats stats;
    RunReport report;
};

// The built-in player through the headless driver: the same touches and
// presses a person uses, at a simulated 60 frames per second.
class DriverHands : public Hands {
public:
    explicit DriverHands(HeadlessDriver& d) : driver_(d) {}
    void Tap(Vec2 screen) override { driver_.QueueTouch(screen); }
    bool Press(SceneObject& button) override;
    bool busy() const override { return driver_.touchesPending(); }

private:
    HeadlessDriver& driver_;
};

// Plays from the menu to the end of the game (or the time limit).
AutoplayResult RunAutoplay(HeadlessDriver& driver, const AutoplayOptions& options, std::ostream& out);

// One row of what the game shows now.
Sample TakeSample(Engine& engine, double seconds);

}  // namespace regrow::autoplay
