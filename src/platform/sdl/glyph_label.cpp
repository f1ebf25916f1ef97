#include "platform/sdl/glyph_label.h"

namespace regrow::sdl {

void GlyphLabel::Forget() {
    rim_.clear();
    fill_.clear();
    laid_ = false;
}

bool GlyphLabel::LayPiece(const LabelPiece& piece, GlyphAtlas& atlas, GlyphPens& pens, std::vector<Quad>& out) {
    out.clear();
    if (!pens.Lay(piece.font, piece.text, places_)) return false;
    const SDL_Rect image{0, 0, w_, h_};
    for (const GlyphPens::Place& p : places_) {
        const GlyphAtlas::Glyph* g = atlas.Find(piece.font, p.ch);
        if (!g) return false;
        if (!g->page) continue;
        // Cut to the label's image, as the whole string's pixels would be.
        const SDL_Rect at{piece.x + p.x + g->x, piece.y + p.y + g->y, g->src.w, g->src.h};
        SDL_Rect cut;
        if (!SDL_IntersectRect(&at, &image, &cut)) continue;
        out.push_back({g->page, {g->src.x + cut.x - at.x, g->src.y + cut.y - at.y, cut.w, cut.h}, cut});
    }
    return true;
}

bool GlyphLabel::Lay(const LabelPlan& plan, GlyphAtlas& atlas, GlyphPens& pens) {
    Forget();
    // One fill, over its rim or alone: several runs or lines stay images.
    const std::size_t n = plan.pieces.size();
    if (n == 0 || n > 2) return false;
    if (n == 2 && (TTF_GetFontOutline(plan.pieces[0].font) <= 0 || TTF_GetFontOutline(plan.pieces[1].font) > 0))
        return false;  // two runs or lines, not a rim and its fill
    w_ = plan.w;
    h_ = plan.h;
    // A page dropped half way gives its glyphs found before it up: once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generation = atlas.generation();
        if (n == 2 && !LayPiece(plan.pieces[0], atlas, pens, rim_)) return false;
        if (!LayPiece(plan.pieces[n - 1], atlas, pens, fill_)) return false;
        if (atlas.generation() != generation) continue;
        rimColor_ = n == 2 ? plan.pieces[0].color : SDL_Color{};
        fillColor_ = plan.pieces[n - 1].color;
        generation_ = generation;
        laid_ = true;
        return true;
    }
    Forget();
    return false;
}

}  // namespace regrow::sdl
