#include "platform/sdl/full_screen.h"

namespace regrow::sdl {

FullScreen::FullScreen(SDL_Window* window, PlayerSettings& settings) : window_(window), settings_(settings) {
    seen_ = settings_.revision();
    if (settings_.GetBool(kKey, false)) Apply(true);
}

bool FullScreen::on() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool FullScreen::Handle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return false;
    // From what the window is, not what was last asked: the desktop may have changed it.
    Apply(!on());
    settings_.SetBool(kKey, on());
    seen_ = settings_.revision();
    return true;
}

void FullScreen::Follow() {
    if (settings_.revision() == seen_) return;
    seen_ = settings_.revision();
    const bool wanted = settings_.GetBool(kKey, false);
    if (wanted != on()) Apply(wanted);
}

void FullScreen::Apply(bool on) {
    // A desktop-sized window, never a mode change: the display keeps its resolution.
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace regrow::sdl
