#pragma once

namespace regrow {

// What the touch handling (tapping/tap_events.h) counts, read by the oxygen
// viewer and the game's timer, which sit below it and find it as this.
class TapTally {
public:
    int tapCount = 0;
    float timeBetweenTaps = 0;

protected:
    ~TapTally() = default;
};

}  // namespace regrow
