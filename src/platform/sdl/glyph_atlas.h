#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace regrow::sdl {

// Glyphs drawn once each by the font, in white so that one image serves
// every colour the renderer modulates it by, packed into a few textures.
// Bounded: when the pages are full, all of it goes and packing starts over.
class GlyphAtlas {
public:
    explicit GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GlyphAtlas() { Clear(); }
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    struct Glyph {
        SDL_Texture* page = nullptr;  // null: no pixel to draw (a space)
        SDL_Rect src{};               // in the page, with a clear pixel round it
        int x = 0, y = 0;             // where src lies in the glyph's image alone
    };
    // The glyph of `ch` in `font`, drawn and packed at its first use; null
    // when it cannot be kept (larger than a page, or no texture made).
    const Glyph* Find(TTF_Font* font, Uint32 ch);
    // Drops every glyph and page (the fonts closed, or the textures lost).
    void Clear();
    // New at every drop: glyphs found before it are gone.
    std::uint64_t generation() const { return generation_; }
    std::size_t pages() const { return pages_.size(); }

    static constexpr int kPageSize = 1024;
    static constexpr std::size_t kMaxPages = 4;  // 16 MB

private:
    struct Key {
        TTF_Font* font;
        Uint32 ch;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<const void*>{}(k.font) ^ (std::size_t{k.ch} * 0x9E3779B1u);
        }
    };
    // Shelves of glyphs, left to right, then a row lower.
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, rowH = 0;
    };
    // A free place of w x h on a page, a new page made if need be.
    bool Room(int w, int h, Page*& page, SDL_Point& at);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Glyph, Hash> glyphs_;
    std::vector<Page> pages_;
    std::uint64_t generation_ = 0;
};

}  // namespace regrow::sdl
