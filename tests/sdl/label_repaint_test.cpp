// A label whose text changes is drawn again only where its pieces changed,
// over its last image and into its last texture. Every case here draws the
// label's new text both ways, that way and whole on a fresh cache, and the
// two images must be the same bit for bit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_resources.h"
#include "platform/services/debug_log.h"
#include "platform/ui/ui.h"

namespace regrow {
namespace {

constexpr Color kRim{0.06f, 0.08f, 0.07f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSun{1.0f, 0.84f, 0.25f, 1};

// A software renderer over a surface large enough for any label here, and
// a label texture's pixels read back through it by a plain copy.
class Target {
public:
    Target() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 4096, 2048, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Target() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }

    std::vector<Uint32> Read(const sdl::Resources::TextImage& img) {
        std::vector<Uint32> px;
        if (!img.texture) return px;
        SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(img.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(img.texture, 255);
        const SDL_Rect dst{0, 0, img.w, img.h};
        SDL_RenderCopy(renderer_, img.texture, nullptr, &dst);
        SDL_RenderFlush(renderer_);
        SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
        for (int y = 0; y < img.h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
            px.insert(px.end(), row, row + img.w);
        }
        return px;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

struct Case {
    const char* name;
    float scale;
    int fontSize;
    bool bold;
    int rim;  // 0: none
    bool shrink;
    TextAlign align;
    Color color;
    float box;
    std::vector<const char*> texts;  // shown one after another
};

Text Style(const Case& c) {
    Text t;
    t.fontSize = c.fontSize;
    t.bold = c.bold;
    t.outlineWidth = c.rim;
    t.outline = c.rim ? kRim : Color{0, 0, 0, 0};
    t.shrinkToFit = c.shrink;
    t.align = c.align;
    t.color = c.color;
    return t;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // The cash label: the game's every magnitude and suffix.
        {"cash",
         1170.0f / 1080,
         110,
         true,
         7,
         false,
         TextAlign::Center,
         kWhite,
         1000,
         {"0.00",   "0.01",    "0.02",    "0.09",     "0.10",   "9.99",   "10.00",  "10.01",  "99.99",
          "100.00", "999.98",  "999.99",  "1000.00",  "1.00e3", "1.01e3", "9.99e3", "1.00e4", "2.75e8",
          "2.76e8", "1.00e15", "9.99e99", "1.00e100", "-5.00",  "-4.99",  "1.00e-3"}},
        {"cash at the window's scale",
         0.5f,
         110,
         true,
         7,
         false,
         TextAlign::Center,
         kWhite,
         1000,
         {"12.34", "12.35", "12.36", "12.46", "13.00", "113.00", "4.56e7", "4.57e7"}},
        {"cash at 3x",
         3.0f,
         110,
         true,
         7,
         false,
         TextAlign::Center,
         kWhite,
         1000,
         {"7.77", "7.78", "7.79", "7.80", "8.88e9", "8.89e9"}},
        // Rates: colour runs on two lines, no rim.
        {"rate runs",
         1170.0f / 1080,
         38,
         false,
         0,
         false,
         TextAlign::Center,
         kWhite,
         400,
         {"<color=white>1.00</color> <color=green>> 2.00</color>\n <color=white>per tap</color>",
          "<color=white>1.01</color> <color=green>> 2.02</color>\n <color=white>per tap</color>",
          "<color=white>2.00e3</color> <color=green>> 5.50e3</color>\n <color=white>per second</color>",
          "<color=white>2.01e3</color> <color=green>> 5.53e3</color>\n <color=white>per second</color>"}},
        // Rimmed runs in colours and a timer, left and right aligned.
        {"rimmed runs left",
         1.24f,
         52,
         false,
         5,
         false,
         TextAlign::Left,
         kSun,
         600,
         {"<color=#00FF00>+</color>1.00e4 <color=red>O2</color>",
          "<color=#00FF00>+</color>1.01e4 <color=red>O2</color>",
          "<color=#00FF00>+</color>9.99e4 <color=red>O2</color>"}},
        {"timer right",
         2.0f,
         44,
         true,
         4,
         false,
         TextAlign::Right,
         kWhite,
         280,
         {"4:59", "4:58", "4:48", "0:01", "0:00"}},
        // Shrunk to fit its box: the size follows the text.
        {"shrink",
         1170.0f / 1080,
         52,
         true,
         5,
         true,
         TextAlign::Center,
         kWhite,
         220,
         {"1.23e4", "1.24e4", "1234567.89", "1234567.90", "+", "12"}},
        // Wrapped onto several lines.
        {"wrap",
         1.0f,
         44,
         false,
         5,
         false,
         TextAlign::Center,
         kWhite,
         960,
         {"The air is grey and the ground is littered: tap the pile to clear it, 10 seconds left",
          "The air is grey and the ground is littered: tap the pile to clear it, 9 seconds left",
          "The air is grey and the ground is littered: tap the pile to clear it, 8 seconds left"}},
        // A changed glyph kerned or reaching into the unchanged start, a
        // changed start before an unchanged end, several bytes a character.
        {"kerning and overhang",
         1.24f,
         64,
         true,
         6,
         false,
         TextAlign::Left,
         kWhite,
         900,
         {"Ty", "Tv", "Te", "Ta", "7.", "7,", "1.", "P.", "P,", "y.", "jy", "oj", "AT", "TA", "\u20ac 5.00",
          "\u20ac 5.01", "caf\u00e9 1", "caf\u00e8 1", "caf\u00ea 1"}},
        // A fill whose colour changes, and changes back, is laid anew
        // where it lies.
        {"fill colours",
         1170.0f / 1080,
         90,
         true,
         7,
         false,
         TextAlign::Center,
         kWhite,
         800,
         {"<color=red>1.00</color>", "<color=#00FF00>1.01</color>", "<color=blue>1.02</color>",
          "<color=#FFFF00>1.03</color>", "<color=red>1.04</color>", "<color=red>1.05</color>",
          "<color=#00FF00>1.06</color>", "<color=#00FF00>1.07</color>"}},
        {"translucent fill",
         1.5f,
         60,
         false,
         6,
         false,
         TextAlign::Center,
         Color{0.2f, 0.9f, 0.4f, 0.5f},
         700,
         {"50.00 %", "50.01 %", "50.11 %"}},
    };
    return cases;
}

TEST(LabelRepaint, EveryChangeDrawsTheSamePixelsAsTheWholeLabel) {
    Target target;
    ASSERT_NE(target.renderer(), nullptr) << SDL_GetError();
    DebugLog log;
    int repaints = 0, changes = 0;
    for (const Case& c : Cases()) {
        sdl::Resources drawn(target.renderer(), c.scale, &log);
        ASSERT_TRUE(drawn.fontsFound());
        Text label = Style(c);
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + ": " + c.texts[i]);
            label.text = c.texts[i];
            const int before = drawn.repainted();
            const sdl::Resources::TextImage img = drawn.Label(label, c.box);
            if (i > 0) ++changes;
            repaints += drawn.repainted() - before;
            const std::vector<Uint32> got = target.Read(img);

            sdl::Resources whole(target.renderer(), c.scale, &log);
            Text fresh = Style(c);
            fresh.text = c.texts[i];
            const sdl::Resources::TextImage ref = whole.Label(fresh, c.box);
            ASSERT_EQ(whole.repainted(), 0);
            const std::vector<Uint32> want = target.Read(ref);
            ASSERT_EQ(img.w, ref.w);
            ASSERT_EQ(img.h, ref.h);
            EXPECT_EQ(img.left, ref.left);
            EXPECT_EQ(img.fullW, ref.fullW);
            ASSERT_EQ(got.size(), want.size());
            std::size_t differ = 0;
            for (std::size_t p = 0; p < got.size(); ++p) differ += got[p] != want[p];
            EXPECT_EQ(differ, 0u) << "pixels differ";
        }
    }
    // Most changes keep the image's size and so are repainted, not drawn whole.
    EXPECT_GT(repaints, changes / 2) << repaints << " of " << changes;
}

// The texture a label takes over is the cache's: another label showing the
// same text, or the cache dropping it, must not leave a wrong picture.
TEST(LabelRepaint, SharedOrDroppedTexturesStayRight) {
    Target target;
    ASSERT_NE(target.renderer(), nullptr) << SDL_GetError();
    DebugLog log;
    const Case& cash = Cases().front();
    sdl::Resources drawn(target.renderer(), cash.scale, &log);
    auto whole = [&](const char* s) {
        sdl::Resources fresh(target.renderer(), cash.scale, &log);
        Text t = Style(cash);
        t.text = s;
        return target.Read(fresh.Label(t, cash.box));
    };
    Text a = Style(cash), b = Style(cash);
    a.text = b.text = "1.00";
    drawn.Label(a, cash.box);
    drawn.Label(b, cash.box);  // the same texture
    a.text = "1.01";
    const int before = drawn.repainted();
    EXPECT_EQ(target.Read(drawn.Label(a, cash.box)), whole("1.01"));
    EXPECT_EQ(drawn.repainted(), before + 1);
    EXPECT_EQ(target.Read(drawn.Label(b, cash.box)), whole("1.00")) << "the label still showing the old text";

    // Enough other labels for the cache to drop the last image's texture.
    Text other = Style(cash);
    for (int i = 0; i < 600; ++i) {
        other.text = std::to_string(i);
        drawn.Label(other, cash.box);
    }
    a.text = "1.02";
    EXPECT_EQ(target.Read(drawn.Label(a, cash.box)), whole("1.02"));
}

}  // namespace
}  // namespace regrow
