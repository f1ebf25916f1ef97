#include "platform/sdl/kept_frame.h"

namespace regrow::sdl {

KeptFrame::KeptFrame(SDL_Renderer* renderer, int logicalW, int logicalH)
    : renderer_(renderer), logicalW_(logicalW), logicalH_(logicalH) {
    SDL_RendererInfo info{};
    usable_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

KeptFrame::~KeptFrame() {
    if (current_) SDL_SetRenderTarget(renderer_, nullptr);
    if (target_) SDL_DestroyTexture(target_);
}

void KeptFrame::Drop() {
    if (current_) End(false);
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
}

bool KeptFrame::Begin(bool& fresh) {
    fresh = false;
    if (!usable_) return false;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return false;
    if (target_ && (ow != w_ || oh != h_)) Drop();
    if (!target_) {
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
        if (!target_) {
            usable_ = false;  // none to be had: whole frames from now on
            return false;
        }
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        w_ = ow;
        h_ = oh;
        fresh = true;
    }
    if (SDL_SetRenderTarget(renderer_, target_) != 0) {
        Drop();
        usable_ = false;
        return false;
    }
    current_ = true;
    // A target starts unscaled; the scene is letterboxed into it as into the window.
    SDL_RenderSetLogicalSize(renderer_, logicalW_, logicalH_);
    return true;
}

void KeptFrame::End(bool show) {
    if (!current_) return;
    current_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);  // the window's logical size again
    if (!show) return;
    // Pixel for pixel, bars and all.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderSetLogicalSize(renderer_, logicalW_, logicalH_);
}

}  // namespace regrow::sdl
