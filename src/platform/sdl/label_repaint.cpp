/*
 * Updates a label's image and texture in place when its text changes, redrawing only the box that
 * differs. Keep stores a label's plan, piece surfaces, image and texture; Repaint compares a new
 * plan's pieces with the stored ones, joins the boxes where they differ, lays that area again and
 * uploads its rows. The new plan and surfaces then become the stored ones for the next call.
 * Repaint reads the stored image without a check, so a Keep must come first, and again after a
 * Forget.
 */
#include "platform/sdl/label_repaint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace regrow::sdl {

namespace {

// The union of two boxes, an empty one counting as none.
SDL_Rect Join(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

SDL_Rect Placed(const LabelPiece& p, const SDL_Surface* s) { return s ? SDL_Rect{p.x, p.y, s->w, s->h} : SDL_Rect{}; }

Uint32 PixelAt(const Uint8* row, std::size_t x) {
    Uint32 v;
    // Copied out rather than read through a cast pointer, which keeps clear of alignment and
    // aliasing rules.
    std::memcpy(&v, row + 4 * x, 4);
    return v;
}

std::uint64_t Eight(const Uint8* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The first and last pixel where two rows differ. The equal run from the
// left is most of a changing number's row: taken 32 bytes a step.
bool RowDiffers(const Uint8* a, const Uint8* b, int w, int& first, int& last) {
    const std::size_t n = static_cast<std::size_t>(w);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Eight pixels of four bytes. A block with a difference is left to the single steps below,
        // as are the last w % 8 pixels.
        const Uint8 *p = a + 4 * i, *q = b + 4 * i;
        if (((Eight(p) ^ Eight(q)) | (Eight(p + 8) ^ Eight(q + 8)) | (Eight(p + 16) ^ Eight(q + 16)) |
             (Eight(p + 24) ^ Eight(q + 24))) != 0)
            break;
    }
    while (i < n && PixelAt(a, i) == PixelAt(b, i)) ++i;
    if (i >= n) return false;
    // Pixel i is known to differ, so the walk back stops there at the latest.
    std::size_t j = n - 1;
    while (j > i && PixelAt(a, j) == PixelAt(b, j)) --j;
    first = static_cast<int>(i);
    last = static_cast<int>(j);
    return true;
}

}  // namespace

SDL_Rect DifferingBox(const SDL_Surface& a, const SDL_Surface& b) {
    // The size of a is used for both, so b must be at least as large, with four bytes a pixel.
    int x0 = a.w, x1 = -1, y0 = a.h, y1 = -1;
    for (int y = 0; y < a.h; ++y) {
        int first = 0, last = 0;
        if (!RowDiffers(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                        static_cast<const Uint8*>(b.pixels) + y * b.pitch, a.w, first, last))
            continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

LabelRepaint::~LabelRepaint() { Forget(); }

void LabelRepaint::Forget() {
    FreePieces(drawn_);
    SDL_FreeSurface(image_);
    image_ = nullptr;
    texture_ = nullptr;  // the label cache's
    plan_ = {};
    key_.clear();
    changed_ = {};
}

void LabelRepaint::Keep(const std::string& key, LabelPlan& plan, SDL_Surface* image, std::vector<SDL_Surface*>& drawn,
                        SDL_Texture* texture) {
    // Frees what was held before. After the swaps the caller's plan and surface list are empty,
    // and the image is freed here later; the texture is not.
    Forget();
    key_.assign(key);
    std::swap(plan_, plan);
    std::swap(drawn_, drawn);
    image_ = image;
    texture_ = texture;
}

bool LabelRepaint::Repaint(const std::string& key, LabelPlan& plan, std::vector<SDL_Surface*>& drawn) {
    // A pixel none of whose pieces changed there is what it was.
    SDL_Rect dirty{};
    const std::size_t n = std::max(plan.pieces.size(), plan_.pieces.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool had = i < plan_.pieces.size(), has = i < plan.pieces.size();
        SDL_Surface* was = had ? drawn_[i] : nullptr;
        SDL_Surface* is = has ? drawn[i] : nullptr;
        const SDL_Rect before = had ? Placed(plan_.pieces[i], was) : SDL_Rect{};
        const SDL_Rect now = has ? Placed(plan.pieces[i], is) : SDL_Rect{};
        // Pixels can be compared only where both surfaces cover the same place in the same format.
        // Otherwise the old box must be cleared and the new one drawn, so both count as changed.
        if (had && has && was && is && plan_.pieces[i].SameStyle(plan.pieces[i]) && was->w == is->w &&
            was->h == is->h && was->format->format == is->format->format) {
            if (plan_.pieces[i].text == plan.pieces[i].text) continue;  // the font draws it alike
            SDL_Rect d = DifferingBox(*was, *is);
            // From the piece's pixels to the image's: a difference at column 30 of a piece at x =
            // 5 lies at column 35.
            d.x += now.x;
            d.y += now.y;
            dirty = Join(dirty, d);
        } else {
            dirty = Join(dirty, Join(before, now));
        }
    }
    SDL_Rect whole{0, 0, image_->w, image_->h};
    if (!SDL_IntersectRect(&dirty, &whole, &changed_)) changed_ = {};
    if (changed_.w > 0) {
        // Cleared first, since blended pieces would otherwise mix with the old letters. Unchanged
        // pieces that cross the box are laid again too.
        SDL_FillRect(image_, &changed_, 0);
        LayPieces(plan, drawn, image_, changed_);
        // Whole rows: a part of a row is first copied out row by row.
        const SDL_Rect rows{0, changed_.y, image_->w, changed_.h};
        const Uint8* from = static_cast<const Uint8*>(image_->pixels) + rows.y * image_->pitch;
        if (SDL_UpdateTexture(texture_, &rows, from, image_->pitch) != 0) {
            // The image already has the new pixels and the texture may not, so the pair is given
            // up. The caller's plan and surfaces are still its own.
            Forget();
            return false;
        }
    }
    key_.assign(key);
    std::swap(plan_, plan);
    std::swap(drawn_, drawn);
    // After the swap these are the old plan's surfaces.
    FreePieces(drawn);
    return true;
}

}  // namespace regrow::sdl
