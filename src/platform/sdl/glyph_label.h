#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/glyph_pens.h"
#include "platform/sdl/label_pieces.h"

namespace regrow::sdl {

// A label as quads of kept glyphs, in the pixels of the image its plan
// would paint: the rim's glyphs, then the fill's over them.
class GlyphLabel {
public:
    struct Quad {
        SDL_Texture* page = nullptr;
        SDL_Rect src{}, dst{};
    };
    // The plan's glyphs, where it has one line of one fill (with or without
    // its rim); false, and nothing to draw, for any other plan or a glyph
    // the atlas cannot keep.
    bool Lay(const LabelPlan& plan, GlyphAtlas& atlas, GlyphPens& pens);
    void Forget();
    // Whether the glyphs it was laid with are still the atlas's.
    bool Holds(const GlyphAtlas& atlas) const { return laid_ && generation_ == atlas.generation(); }

    const std::vector<Quad>& rim() const { return rim_; }
    const std::vector<Quad>& fill() const { return fill_; }
    SDL_Color rimColor() const { return rimColor_; }
    SDL_Color fillColor() const { return fillColor_; }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    bool LayPiece(const LabelPiece& piece, GlyphAtlas& atlas, GlyphPens& pens, std::vector<Quad>& out);

    std::vector<Quad> rim_, fill_;
    SDL_Color rimColor_{}, fillColor_{};
    int w_ = 0, h_ = 0;
    bool laid_ = false;
    std::uint64_t generation_ = 0;
    std::vector<GlyphPens::Place> places_;
};

}  // namespace regrow::sdl
