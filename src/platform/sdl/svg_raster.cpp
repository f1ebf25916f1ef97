/*
 * Rasterises an SVG with SDL_image and saves it as a PNG, stopping at the first step that fails.
 */
#include "platform/sdl/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

namespace regrow::sdl {

bool RenderSvgToPng(const std::string& svgPath, int size, const std::string& pngPath, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(svgPath.c_str(), "rb");
    if (!rw) {
        error = "cannot read " + svgPath;
        return false;
    }
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, size, size);
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here before the result is looked
    // at.
    SDL_RWclose(rw);
    if (!surf) {
        error = "cannot draw " + svgPath + ": " + IMG_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(surf, pngPath.c_str()) == 0;
    if (!ok) error = "cannot write " + pngPath + ": " + IMG_GetError();
    SDL_FreeSurface(surf);
    return ok;
}

}  // namespace regrow::sdl
