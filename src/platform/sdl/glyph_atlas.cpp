/*
 * Draws a font's glyphs one at a time in white, trims each to its inked pixels and uploads it to a
 * page texture shared with others. Find answers from the map, or renders the glyph, asks Room for
 * a place and sends the pixels there. With the pages full it calls Clear and asks again, so a Find
 * can destroy glyphs and textures that earlier calls gave out; a holder compares generation
 * numbers to notice.
 */
#include "platform/sdl/glyph_atlas.h"

#include <algorithm>

namespace regrow::sdl {

namespace {

// The box of a surface's pixels that are not clear (w = 0: none).
SDL_Rect Inked(const SDL_Surface& s) {
    // Starts inside out, so x1 is still -1 at the end when no pixel has ink.
    int x0 = s.w, x1 = -1, y0 = s.h, y1 = -1;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    }
    return x1 < 0 ? SDL_Rect{} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

void GlyphAtlas::Clear() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    pages_.clear();
    glyphs_.clear();
    ++generation_;
}

bool GlyphAtlas::Room(int w, int h, Page*& page, SDL_Point& at) {
    if (w > kPageSize || h > kPageSize) return false;
    for (Page& p : pages_) {
        // A shelf is closed when the glyph would run past its end: at x = 1000 a width of 30
        // reaches 1030, so the next shelf starts rowH lower at x = 0.
        if (p.x + w > kPageSize) {
            p.y += p.rowH;
            p.x = 0;
            p.rowH = 0;
        }
        if (p.y + h > kPageSize) continue;
        page = &p;
        at = {p.x, p.y};
        p.x += w;
        p.rowH = std::max(p.rowH, h);
        return true;
    }
    if (pages_.size() >= kMaxPages) return false;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!tex) return false;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    pages_.push_back({tex, w, 0, h});
    page = &pages_.back();
    at = {0, 0};
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(TTF_Font* font, Uint32 ch) {
    const Key key{font, ch};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    SDL_Surface* image = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
    if (!image) return nullptr;
    Glyph g;
    const SDL_Rect ink = image->format->format == SDL_PIXELFORMAT_ARGB8888 ? Inked(*image) : SDL_Rect{};
    if (ink.w > 0) {
        // A clear pixel round the ink, sent with it, and one more to the
        // next glyph: a filtering renderer reads half a pixel past a quad's
        // edge, and finds nothing there as the label's own image would.
        const int w = ink.w + 3, h = ink.h + 3;
        Page* page = nullptr;
        SDL_Point at{};
        bool room = Room(w, h, page, at);
        if (!room && pages_.size() >= kMaxPages) {
            Clear();  // every page full: start again with the glyphs in use
            room = Room(w, h, page, at);
        }
        if (!room) {
            SDL_FreeSurface(image);
            return nullptr;
        }
        SDL_Surface* slot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool sent = false;
        if (slot) {
            SDL_Rect from = ink, to{1, 1, ink.w, ink.h};
            // Copied, alpha included: blending onto the clear slot would darken the soft edges.
            SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(image, &from, slot, &to);
            const SDL_Rect rect{at.x, at.y, w, h};
            sent = SDL_UpdateTexture(page->texture, &rect, slot->pixels, slot->pitch) == 0;
            SDL_FreeSurface(slot);
        }
        if (!sent) {
            SDL_FreeSurface(image);
            return nullptr;
        }
        g.page = page->texture;
        // Ink of 10 x 12 takes 13 x 15 on the page but is drawn as 12 x 14, leaving the last
        // column and row as the gap.
        g.src = {at.x, at.y, ink.w + 2, ink.h + 2};
        g.x = ink.x - 1;
        g.y = ink.y - 1;
    }
    SDL_FreeSurface(image);
    // A glyph without ink is kept too, with a null page, so it is rendered once. The map's
    // elements stay put as it grows, so the pointer holds until Clear.
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace regrow::sdl
