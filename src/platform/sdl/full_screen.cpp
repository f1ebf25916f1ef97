#include "platform/sdl/full_screen.h"

namespace regrow::sdl {

FullScreen::FullScreen(SDL_Window* window, PlayerSettings& settings) : window_(window), settings_(settings) {
    seen_ = settings_.revision();
    // A desktop-sized window, never a mode change: the display keeps its resolution.
    if (settings_.GetBool(kKey, false)) Apply(true);
}

bool FullScreen::Handle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return false;
    Apply(!on_);
    settings_.SetBool(kKey, on_);
    seen_ = settings_.revision();
    return true;
}

void FullScreen::Follow() {
    if (settings_.revision() == seen_) return;
    seen_ = settings_.revision();
    const bool wanted = settings_.GetBool(kKey, false);
    if (wanted != on_) Apply(wanted);
}

void FullScreen::Apply(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) on_ = on;
}

}  // namespace regrow::sdl
