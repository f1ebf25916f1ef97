#pragma once
#include <SDL.h>

#include "platform/services/player_settings.h"

namespace regrow::sdl {

// The window's full screen: F11 and Alt+Enter toggle it, and the player's
// settings remember it under "fullscreen" ("1"/"0"). A change of that key
// made elsewhere (a settings page) is followed on the next frame.
class FullScreen {
public:
    static constexpr const char* kKey = "fullscreen";

    FullScreen(SDL_Window* window, PlayerSettings& settings);
    // True when the event was the toggle's key.
    bool Handle(const SDL_Event& e);
    // Once a frame: applies the setting when it changed since last seen.
    void Follow();
    bool on() const;

private:
    void Apply(bool on);

    SDL_Window* window_;
    PlayerSettings& settings_;
    unsigned long seen_ = 0;
};

}  // namespace regrow::sdl
