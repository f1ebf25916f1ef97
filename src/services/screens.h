#pragma once

namespace regrow {

enum class ScreenState { Tap = 0, Environment = 1, Productive = 2 };

// The screen shown and asked for, as every rule reads it. The screen manager
// (tapping/screen_manager.h) holds and applies it and is the scene's one
// ScreenFlags; the rules below tapping find it as this.
class ScreenFlags {
public:
    ScreenState screenState = ScreenState::Tap;
    // Requests written by the change operations; applied at the next fixed step.
    bool tapActive = true;
    bool envActive = false;
    bool proActive = false;

protected:
    ~ScreenFlags() = default;
};

}  // namespace regrow
