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

// The first and last pixel where two rows differ, eight bytes at a time.
bool RowDiffers(const Uint8* a, const Uint8* b, int w, int& first, int& last) {
    const std::size_t bytes = 4 * static_cast<std::size_t>(w);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
    }
    while (i < bytes && std::memcmp(a + i, b + i, 4) == 0) i += 4;
    if (i >= bytes) return false;
    first = static_cast<int>(i / 4);
    std::size_t j = bytes;
    while (j > i && std::memcmp(a + j - 4, b + j - 4, 4) == 0) j -= 4;
    last = static_cast<int>(j / 4) - 1;
    return true;
}

}  // namespace

SDL_Rect DifferingBox(const SDL_Surface& a, const SDL_Surface& b) {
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
        if (had && has && was && is && plan_.pieces[i].SameStyle(plan.pieces[i]) && was->w == is->w &&
            was->h == is->h && was->format->format == is->format->format) {
            if (plan_.pieces[i].text == plan.pieces[i].text) continue;  // the font draws it alike
            SDL_Rect d = DifferingBox(*was, *is);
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
        SDL_FillRect(image_, &changed_, 0);
        LayPieces(plan, drawn, image_, changed_);
        const Uint8* from = static_cast<const Uint8*>(image_->pixels) + changed_.y * image_->pitch + 4 * changed_.x;
        if (SDL_UpdateTexture(texture_, &changed_, from, image_->pitch) != 0) {
            Forget();
            return false;
        }
    }
    key_.assign(key);
    std::swap(plan_, plan);
    std::swap(drawn_, drawn);
    FreePieces(drawn);
    return true;
}

}  // namespace regrow::sdl
