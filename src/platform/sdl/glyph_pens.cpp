#include "platform/sdl/glyph_pens.h"

#include <algorithm>

namespace regrow::sdl {

namespace {

void PutUtf8(std::string& s, Uint32 c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Whole pixels of a pen in 1/64 pixel, rounded down as SDL_ttf does.
int Floor64(int v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }

}  // namespace

Uint32 NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int more = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (more < 0 || at + static_cast<std::size_t>(more) >= text.size()) {
        at = more < 0 ? at + 1 : text.size();
        return 0xFFFD;
    }
    Uint32 c = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        const unsigned char b = byte(at + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) {
            at += static_cast<std::size_t>(i);
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    at += static_cast<std::size_t>(more) + 1;
    return c;
}

GlyphPens::GlyphPens() {
    int major = 0;
    TTF_GetHarfBuzzVersion(&major, nullptr, nullptr);
    shaped_ = major > 0;
}

void GlyphPens::Clear() {
    metrics_.clear();
    steps_.clear();
}

int GlyphPens::Width(TTF_Font* font, std::size_t copies, Uint32 a, Uint32 b) {
    probe_.clear();
    for (std::size_t i = 0; i < copies; ++i) PutUtf8(probe_, a);
    if (b) PutUtf8(probe_, b);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, probe_.c_str(), &w, &h) != 0) return -1;
    return w;
}

const GlyphPens::Metrics* GlyphPens::Of(TTF_Font* font, Uint32 ch) {
    const Key key{font, ch, 0};
    if (auto it = metrics_.find(key); it != metrics_.end()) return &it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
    // Its metrics count the rim twice in the right and top, its image once
    // each side; the ascent counts it twice.
    const int rim = TTF_GetFontOutline(font);
    const int ascent = TTF_FontAscent(font) - 2 * rim;
    Metrics m;
    m.left = minx;
    m.right = maxx - 2 * rim;
    m.top = maxy - 2 * rim;
    m.originX = std::max(0, -m.left) + rim;
    m.originY = std::max(0, m.top - ascent) + rim;
    if (shaped_) {
        // 64 of it end on its advance in 1/64 pixel, a whole number of
        // pixels: the last one's bitmap ends before unless it overhangs its
        // advance, and then one more ends on its bitmap.
        const int spare = std::min(0, m.left) - 2 * rim;
        if (m.right <= advance - 1) {
            const int w = Width(font, 64, ch);
            if (w < 0) return nullptr;
            m.advance = w + spare;
        } else {
            const int w = Width(font, 65, ch);
            if (w < 0) return nullptr;
            m.advance = w + spare - m.right;
        }
    }
    return &metrics_.emplace(key, m).first->second;
}

bool GlyphPens::Step(TTF_Font* font, Uint32 a, Uint32 b, int& step) {
    const Key key{font, a, b};
    if (auto it = steps_.find(key); it != steps_.end()) {
        step = it->second;
        return true;
    }
    const Metrics* ma = Of(font, a);
    const Metrics* mb = Of(font, b);
    if (!ma || !mb) return false;
    const int rim = TTF_GetFontOutline(font);
    const int both = Width(font, 1, a, b);
    if (both < 0) return false;
    if (shaped_) {
        // What the pair measures beyond its advances: the shaper's kerning.
        const int pen = Floor64(ma->advance);
        const int right = std::max({ma->right, pen + mb->right, Floor64(ma->advance + mb->advance)});
        const int left = std::min({0, ma->left, pen + mb->left});
        step = 64 * (both - (right - left + 2 * rim));
    } else {
        // The second's pen: the pair's width less its own, each from its
        // leftmost pixel.
        const int alone = Width(font, 1, b);
        if (alone < 0) return false;
        step = both + std::min(0, ma->left) - alone - std::min(0, mb->left);
    }
    steps_.emplace(key, step);
    return true;
}

bool GlyphPens::Lay(TTF_Font* font, std::string_view text, std::vector<Place>& places) {
    places.clear();
    chars_.clear();
    for (std::size_t at = 0; at < text.size();) chars_.push_back(NextCodePoint(text, at));
    if (!font || chars_.empty()) return false;
    pens_.assign(chars_.size(), 0);
    int x = 0;  // shaped: 1/64 pixel
    for (std::size_t i = 1; i < chars_.size(); ++i) {
        int step = 0;
        if (!Step(font, chars_[i - 1], chars_[i], step)) return false;
        if (shaped_) {
            x += Of(font, chars_[i - 1])->advance + step;
            pens_[i] = Floor64(x);
        } else {
            pens_[i] = pens_[i - 1] + step;
        }
    }
    // The whole string's image starts at its leftmost pixel, and its
    // baseline lies below its tallest glyph.
    const int rim = TTF_GetFontOutline(font);
    const int ascent = TTF_FontAscent(font) - 2 * rim;
    int minx = 0, top = ascent;
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const Metrics* m = Of(font, chars_[i]);
        if (!m) return false;
        minx = std::min(minx, pens_[i] + m->left);
        top = std::max(top, m->top);
    }
    const int originX = -minx + rim, originY = top - ascent + rim;
    places.reserve(chars_.size());
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const Metrics* m = Of(font, chars_[i]);
        places.push_back({chars_[i], originX + pens_[i] - m->originX, originY - m->originY});
    }
    return true;
}

}  // namespace regrow::sdl
