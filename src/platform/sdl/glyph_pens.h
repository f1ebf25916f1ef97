#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace regrow::sdl {

// Where SDL_ttf lays each glyph of a one-line string it draws whole, learnt
// from its own measurements of each glyph and each pair of glyphs, once: a
// string drawn glyph by glyph then has its glyphs where the whole would.
// Its metrics alone would not do: their advances are rounded up, while it
// lays glyphs at fractions of a pixel (shaped) or rounds them pair by pair.
class GlyphPens {
public:
    GlyphPens();
    // The top-left of the image TTF_RenderGlyph32_Blended draws for one
    // glyph, in the image of the whole string.
    struct Place {
        Uint32 ch = 0;
        int x = 0, y = 0;
    };
    // The places of the glyphs of `text` (UTF-8) in `font`, into `places`;
    // false where the font cannot measure them.
    bool Lay(TTF_Font* font, std::string_view text, std::vector<Place>& places);
    // Forgets every font's measurements (the fonts are closed).
    void Clear();

private:
    struct Metrics {
        int left = 0, right = 0, top = 0;  // of the glyph's bitmap, from its pen and the baseline
        int originX = 0, originY = 0;      // its pen and baseline in the image of it alone
        int advance = 0;                   // shaped: in 1/64 pixel, as laid
    };
    struct Key {
        TTF_Font* font;
        Uint32 a, b;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<const void*>{}(k.font) ^ (std::size_t{k.a} * 0x9E3779B1u + k.b);
        }
    };
    const Metrics* Of(TTF_Font* font, Uint32 ch);
    // From a pair's pen to the next: whole pixels where unshaped; where
    // shaped, what the shaper adds to the advance, in 1/64 pixel.
    bool Step(TTF_Font* font, Uint32 a, Uint32 b, int& step);
    int Width(TTF_Font* font, std::size_t copies, Uint32 a, Uint32 b = 0);

    bool shaped_;  // SDL_ttf lays text through HarfBuzz
    std::unordered_map<Key, Metrics, Hash> metrics_;
    std::unordered_map<Key, int, Hash> steps_;
    std::vector<Uint32> chars_;
    std::vector<int> pens_;
    std::string probe_;
};

// The next code point of UTF-8 text from `at` (moved past it); U+FFFD for a
// broken sequence.
Uint32 NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace regrow::sdl
