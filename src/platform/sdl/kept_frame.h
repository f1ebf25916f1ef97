#pragma once
#include <SDL.h>

namespace regrow::sdl {

// A render target of the output's size that keeps its pixels from frame to
// frame, so a frame may draw only what changed; it is copied whole to the
// window before each present (a window's back buffer keeps nothing).
class KeptFrame {
public:
    KeptFrame(SDL_Renderer* renderer, int logicalW, int logicalH);
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Makes the target current, made afresh at the output's size when there
    // is none or the size changed. False when the renderer has no target:
    // the frame then draws whole onto the window. `fresh`: its pixels are
    // new, so the frame must be drawn whole.
    bool Begin(bool& fresh);
    // Back to the window, with the target copied onto all of it (`show`),
    // ready to present.
    void End(bool show);
    // The renderer lost its textures or their pixels: made again at the next Begin.
    void Drop();
    bool available() const { return usable_; }

private:
    SDL_Renderer* renderer_;
    int logicalW_, logicalH_;
    SDL_Texture* target_ = nullptr;
    int w_ = 0, h_ = 0;
    bool usable_;
    bool current_ = false;
};

}  // namespace regrow::sdl
