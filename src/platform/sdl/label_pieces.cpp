/*
 * Turns a label plan into one image in two steps: DrawPieces has the font render each piece to its
 * own surface, then LayPieces blits those surfaces at their planned places. Surface i belongs to
 * piece i, so a piece that draws nothing keeps a null slot. PaintLabel lays the whole of a new
 * image; LayPieces alone can redo a part of one.
 */
#include "platform/sdl/label_pieces.h"

#include <algorithm>

namespace regrow::sdl {

void FreePieces(std::vector<SDL_Surface*>& drawn) {
    for (SDL_Surface* s : drawn) SDL_FreeSurface(s);
    drawn.clear();
}

void DrawPieces(const LabelPlan& plan, std::vector<SDL_Surface*>& drawn) {
    FreePieces(drawn);
    drawn.reserve(plan.pieces.size());
    for (const LabelPiece& p : plan.pieces) {
        SDL_Surface* s = p.text.empty() ? nullptr : TTF_RenderUTF8_Blended(p.font, p.text.c_str(), p.color);
        if (s) SDL_SetSurfaceBlendMode(s, p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        drawn.push_back(s);
    }
}

void LayPieces(const LabelPlan& plan, const std::vector<SDL_Surface*>& drawn, SDL_Surface* image,
               const SDL_Rect& area) {
    SDL_Rect clip{0, 0, image->w, image->h};
    if (!SDL_IntersectRect(&clip, &area, &clip)) return;
    for (std::size_t i = 0; i < plan.pieces.size() && i < drawn.size(); ++i) {
        SDL_Surface* s = drawn[i];
        if (!s) continue;
        const SDL_Rect at{plan.pieces[i].x, plan.pieces[i].y, s->w, s->h};
        SDL_Rect part;
        if (!SDL_IntersectRect(&at, &clip, &part)) continue;
        // The same part in the piece's own pixels: a piece at x = 10 cut to start at 14 is read
        // from its column 4.
        SDL_Rect from{part.x - at.x, part.y - at.y, part.w, part.h};
        SDL_BlitSurface(s, &from, image, &part);
    }
}

SDL_Surface* PaintLabel(const LabelPlan& plan, const std::vector<SDL_Surface*>& drawn) {
    // A new surface's pixels are already clear.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, plan.w, plan.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (image) LayPieces(plan, drawn, image, SDL_Rect{0, 0, plan.w, plan.h});
    return image;
}

}  // namespace regrow::sdl
