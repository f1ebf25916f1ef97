/*
 * Renders scenes in software into a surface held in memory, whose pixels can then be read singly
 * or saved as a PNG. The constructor builds surface, renderer, resources and scene renderer in
 * that order, each resting on the one before, and stops where the surface or renderer fails. Both
 * drawing methods then do nothing, as ok() is false.
 */
#include "platform/sdl/offscreen.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"

namespace regrow::sdl {

Offscreen::Offscreen(int outW, int outH, int logicalW, int logicalH, DebugLog* log) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return;
    SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
    float scale = std::min(outW / float(logicalW), outH / float(logicalH));
    res_ = std::make_unique<Resources>(renderer_, scale, log);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *res_, logicalW, logicalH);
    // Nothing else draws into this surface, so the last frame is still there for a partial redraw
    // to build on.
    scene_->SetTargetKeepsPixels(true);
}

Offscreen::~Offscreen() {
    scene_.reset();
    res_.reset();  // its textures go before their renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::Draw(const Scene& scene, const Button* held) {
    if (!ok()) return;
    scene_->Draw(scene, held);
    SDL_RenderPresent(renderer_);
}

bool Offscreen::DrawChanged(const Scene& scene, const Button* held) {
    if (!ok() || !scene_->DrawIfChanged(scene, held)) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

SDL_Color Offscreen::Pixel(int x, int y) const {
    SDL_Color c{0, 0, 0, 0};
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
    // Rows are stepped by pitch, which may be wider than w * 4 bytes.
    Uint32 v =
        *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4);
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool Offscreen::SavePng(const std::string& path) const { return surface_ && IMG_SavePNG(surface_, path.c_str()) == 0; }

}  // namespace regrow::sdl
