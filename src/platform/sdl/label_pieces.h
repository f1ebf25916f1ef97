#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace regrow::sdl {

// One run of a label's text in one font and colour, where it lies in the
// label's image. A rim's runs come before the letters drawn over them.
struct LabelPiece {
    TTF_Font* font = nullptr;
    std::string text;
    SDL_Color color{};
    int x = 0, y = 0;
    bool blend = true;  // over what lies below; false: copied
    // Everything but the text: whether the font draws it the same way.
    bool SameStyle(const LabelPiece& o) const {
        return font == o.font && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
               color.a == o.color.a && x == o.x && y == o.y && blend == o.blend;
    }
};

// A label's image as its pieces, with where it lies in the box's width.
struct LabelPlan {
    int w = 0, h = 0, left = 0, fullW = 0;
    std::vector<LabelPiece> pieces;
};

// Each piece as the font draws it (null where it draws nothing), into
// `drawn`, which holds the surfaces of a plan before (freed first).
void DrawPieces(const LabelPlan& plan, std::vector<SDL_Surface*>& drawn);
void FreePieces(std::vector<SDL_Surface*>& drawn);

// The pieces laid into `image` in their order, only within `area`. Every
// blit works pixel by pixel, so a part laid alone is that part of the whole.
void LayPieces(const LabelPlan& plan, const std::vector<SDL_Surface*>& drawn, SDL_Surface* image, const SDL_Rect& area);

// The whole image, on clear pixels; null when it cannot be made.
SDL_Surface* PaintLabel(const LabelPlan& plan, const std::vector<SDL_Surface*>& drawn);

}  // namespace regrow::sdl
