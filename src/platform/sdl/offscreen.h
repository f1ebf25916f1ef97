#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/scene/scene.h"

namespace regrow {
class Button;
class DebugLog;
}  // namespace regrow

namespace regrow::sdl {

class Resources;
class SceneRenderer;

// The software renderer drawing into a surface of its own: screenshots, the
// window tests and the frame benchmark. An output of another shape than the
// logical screen is letterboxed as a window would be.
class Offscreen {
public:
    Offscreen(int outW, int outH, int logicalW, int logicalH, DebugLog* log);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws the frame whole.
    void Draw(const Scene& scene, const Button* held = nullptr);
    // Draws only what changed since the frame drawn last (the surface keeps
    // its pixels): whether anything did.
    bool DrawChanged(const Scene& scene, const Button* held = nullptr);
    SDL_Surface* surface() const { return surface_; }
    // The output pixel at (x, y) from the top-left.
    SDL_Color Pixel(int x, int y) const;
    bool SavePng(const std::string& path) const;
    SceneRenderer& sceneRenderer() { return *scene_; }
    Resources& resources() { return *res_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Resources> res_;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace regrow::sdl
