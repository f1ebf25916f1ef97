#pragma once
#include <string_view>

namespace regrow {

class PlayerSettings;

// The first-run guide's switch and how far a player has come through it,
// kept in the player's settings beside the save (never in the save itself):
// "guide" is "1" or "0" (on unless turned off), "guide.done" the number of
// steps already followed.
class GuideProgress {
public:
    static constexpr std::string_view kOn = "guide";
    static constexpr std::string_view kDone = "guide.done";

    explicit GuideProgress(PlayerSettings& settings) : settings_(settings) {}

    bool on() const;
    void SetOn(bool on);
    int stepsDone() const;
    void SetStepsDone(int steps);
    // A new game starts the guide from its first step (the switch stays).
    void Restart();

private:
    PlayerSettings& settings_;
};

}  // namespace regrow
