// A label whose text changes every frame is drawn from glyphs kept in an
// atlas rather than as a new image a frame. The two ways cannot agree bit
// for bit (the font ORs overlapping glyphs' coverage into one image, which
// is then blended; quads are blended one over another), so each case draws
// a label both ways on the software renderer over an opaque background and
// bounds how far they part: the same glyphs in the same places, differing
// only where antialiased edges meet.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/camera.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow {
namespace {

constexpr Color kGround{0.25f, 0.45f, 0.3f, 1};
constexpr Color kRim{0.06f, 0.08f, 0.07f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSun{1.0f, 0.84f, 0.25f, 1};

// One label on a screen canvas over an opaque background, on an output
// `scale` times the logical screen. The image is compared at scales a float
// holds exactly: at others the software renderer may round the image's
// width a pixel short and squeeze it, which quads copied 1:1 are not.
struct Screen {
    explicit Screen(bool glyphs, float scale = 1)
        : out(static_cast<int>(1080 * scale), static_cast<int>(1920 * scale), 1080, 1920, &w.log) {
        SceneObject& cam = w.scene().Create("Camera");
        cam.localPosition = {540, 960, -10};
        cam.Add<regrow::Camera>().background = kGround;
        SceneObject& canvas = w.scene().Create("Canvas");
        canvas.Add<Canvas>();
        label = &w.scene().Create("Label", &canvas);
        label->localPosition = {540, 960, 0};
        label->size = {1000, 160};
        text = &label->Add<Text>();
        out.resources().SetGlyphLabels(glyphs);
    }
    // An ordinary frame of the scene, drawn whole.
    void Frame() {
        out.Draw(w.scene());
        out.resources().OrdinaryFrame();
    }
    // The label as the last frame drew it: glyphs or an image.
    bool DrawnAsGlyphs() { return out.resources().Label(*text, text->LetterWidth(label->size.x)).glyphs != nullptr; }

    test::TestWorld w;
    SceneObject* label = nullptr;
    Text* text = nullptr;
    sdl::Offscreen out;
};

struct Style {
    const char* name;
    int fontSize;
    bool bold;
    int rim;
    TextAlign align;
    bool shrink;
    Color color;
};

void Apply(const Style& s, Text& t) {
    t.fontSize = s.fontSize;
    t.bold = s.bold;
    t.outlineWidth = s.rim;
    t.outline = s.rim ? kRim : Color{0, 0, 0, 0};
    t.align = s.align;
    t.shrinkToFit = s.shrink;
    t.color = s.color;
}

struct Parting {
    int differing = 0;  // pixels with any channel apart
    int far = 0;        // pixels with a channel more than kFar apart
    int worst = 0;
    int ink = 0;  // pixels the label changes from the background
};
// Where the two ways part, and by how much. The image blends the rim's
// antialiased edge twice (into its clear pixels, then onto the screen), the
// quads once: apart by the rim's colour times a(1-a), a few levels for a
// dark rim. Where two glyphs' rims overlap, the font's OR of their coverage
// and blending one over the other part by at most a quarter of the ground's
// distance from the rim: about 30 levels over this ground. A glyph a pixel
// off parts its strokes' edges by most of the way from fill to ground, 100
// levels and more, along its whole outline.
constexpr int kFar = 8;
constexpr int kWorst = 32;

Parting Compare(const SDL_Surface& a, const SDL_Surface& b) {
    Parting p;
    const SDL_Color ground{static_cast<Uint8>(kGround.r * 255 + 0.5f), static_cast<Uint8>(kGround.g * 255 + 0.5f),
                           static_cast<Uint8>(kGround.b * 255 + 0.5f), 255};
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const auto at = [&](const SDL_Surface& s) {
                SDL_Color c;
                SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch + 4 * x),
                           s.format, &c.r, &c.g, &c.b);
                return c;
            };
            const SDL_Color u = at(a), v = at(b);
            const int d = std::max({std::abs(u.r - v.r), std::abs(u.g - v.g), std::abs(u.b - v.b)});
            p.differing += d > 0;
            p.far += d > kFar;
            p.worst = std::max(p.worst, d);
            p.ink += std::abs(v.r - ground.r) + std::abs(v.g - ground.g) + std::abs(v.b - ground.b) > 0;
        }
    return p;
}

// The picture of `want` in `style` as an image, on a screen that never
// drew another text.
std::unique_ptr<Screen> AsImage(const Style& style, const std::string& want, float scale = 1) {
    auto s = std::make_unique<Screen>(false, scale);
    Apply(style, *s->text);
    s->text->text = want;
    s->Frame();
    return s;
}

// The same after the label changed every frame for a few frames.
std::unique_ptr<Screen> AsGlyphs(const Style& style, const std::string& want, float scale = 1) {
    auto s = std::make_unique<Screen>(true, scale);
    Apply(style, *s->text);
    for (const char* before : {"0.01", "0.02", "0.03", "0.04"}) {
        s->text->text = before;
        s->Frame();
    }
    s->text->text = want;
    s->Frame();
    return s;
}

void ExpectAlike(Screen& glyphs, Screen& image, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(glyphs.DrawnAsGlyphs());
    ASSERT_FALSE(image.DrawnAsGlyphs());
    const Parting p = Compare(*glyphs.out.surface(), *image.out.surface());
    ASSERT_GT(p.ink, 50) << "the label shows";
    EXPECT_LE(p.worst, kWorst);
    // Overlapping rims are a sliver of the label.
    EXPECT_LE(p.far, p.ink / 50) << "of " << p.ink << " (" << p.differing << " apart at all)";
}

const std::vector<Style>& Styles() {
    static const std::vector<Style> styles = {
        {"the cash", 110, true, 7, TextAlign::Center, false, kWhite},
        {"a rate", 52, true, 3, TextAlign::Right, false, kSun},
        {"a plain timer", 40, false, 0, TextAlign::Left, false, kWhite},
    };
    return styles;
}

TEST(GlyphLabel, LooksAsTheLabelsImageDoes) {
    // Digits as the cash shows them, a pair the font kerns, glyphs that
    // overhang their advance on either side, and more than one byte a glyph.
    for (float scale : {1.0f, 0.5f})
        for (const Style& style : Styles())
            for (const char* text :
                 {"0.00", "1234.56", "9.99", "11", "-4.99", "1.00e15", "AVATAR", "Te", "fj", "jolly", "Évé 12°"}) {
                auto glyphs = AsGlyphs(style, text, scale);
                auto image = AsImage(style, text, scale);
                ExpectAlike(*glyphs, *image, std::string(style.name) + ": " + text + " at " + std::to_string(scale));
            }
}

TEST(GlyphLabel, FollowsItsTextColourAndSize) {
    const Style cash = Styles()[0];
    auto glyphs = AsGlyphs(cash, "12.34");
    // Each new text, colour and shrunk size as the image would show it.
    struct Step {
        const char* what;
        const char* text;
        Color color;
        bool shrink;
    };
    for (const Step& step :
         {Step{"a new text", "12.35", kWhite, false}, Step{"a shorter one", "9.9", kWhite, false},
          Step{"a new colour", "9.91", kSun, false}, Step{"shrunk to fit", "123456789012.34", kWhite, true},
          Step{"shrunk further", "1234567890123456.78", kWhite, true}}) {
        glyphs->text->text = step.text;
        glyphs->text->color = step.color;
        glyphs->text->shrinkToFit = step.shrink;
        glyphs->Frame();
        Style now = cash;
        now.color = step.color;
        now.shrink = step.shrink;
        auto image = AsImage(now, step.text);
        ExpectAlike(*glyphs, *image, step.what);
    }
}

TEST(GlyphLabel, IsLaidAgainAfterTheDeviceIsReset) {
    auto glyphs = AsGlyphs(Styles()[0], "45.67");
    ASSERT_GT(glyphs->out.resources().glyphPages(), 0u);
    glyphs->out.resources().Clear();  // as a lost device drops every texture
    EXPECT_EQ(glyphs->out.resources().glyphPages(), 0u);
    glyphs->text->text = "45.68";
    glyphs->Frame();
    auto image = AsImage(Styles()[0], "45.68");
    ExpectAlike(*glyphs, *image, "after the reset");
    EXPECT_GT(glyphs->out.resources().glyphPages(), 0u);
}

TEST(GlyphLabel, ALabelThatStopsChangingIsAnImageAgainOnlyAfterAWhile) {
    auto glyphs = AsGlyphs(Styles()[0], "3.21");
    for (int i = 0; i < 60; ++i) glyphs->Frame();
    EXPECT_TRUE(glyphs->DrawnAsGlyphs()) << "a second's pause keeps it glyphs";
    for (int i = 0; i < 120; ++i) glyphs->Frame();
    EXPECT_FALSE(glyphs->DrawnAsGlyphs());
    // And then exactly the image.
    auto image = AsImage(Styles()[0], "3.21");
    EXPECT_EQ(Compare(*glyphs->out.surface(), *image->out.surface()).differing, 0);
    // A label that changed once, or in frames apart, stays an image.
    for (int i = 0; i < 6; ++i) {
        glyphs->text->text = std::to_string(i);
        glyphs->Frame();
        glyphs->Frame();
    }
    EXPECT_FALSE(glyphs->DrawnAsGlyphs());
}

TEST(GlyphLabel, SeveralRunsOrLinesStayImages) {
    for (const char* text : {"12 <color=#FFD040>34</color>", "12\n34"}) {
        Screen s(true);
        Apply(Styles()[0], *s.text);
        for (int i = 0; i < 6; ++i) {
            s.text->text = text + std::to_string(i);
            s.Frame();
        }
        EXPECT_FALSE(s.DrawnAsGlyphs()) << text;
    }
}

// Drawn in part, only over the label's old and new places, a frame of the
// glyph label shows what a whole frame shows: its extents cover every pixel
// its glyphs draw, and the pixels of its last text are all redrawn.
TEST(GlyphLabel, ADamagedFrameRedrawsAllTheLabelDraws) {
    Screen part(true, 1170.0f / 1080);  // a phone's
    Apply(Styles()[0], *part.text);
    part.out.sceneRenderer().SetTargetKeepsPixels(true);
    auto step = [&](const std::string& text) {
        part.text->text = text;
        part.out.DrawChanged(part.w.scene());
        part.out.resources().OrdinaryFrame();
    };
    for (const char* text : {"0.01", "0.02", "0.03", "1234.56"}) step(text);
    ASSERT_TRUE(part.DrawnAsGlyphs());
    for (const char* text : {"9.99", "fj", "1.00e15", "Te", "0.00"}) {
        step(text);
        ASSERT_FALSE(part.out.sceneRenderer().drewWhole()) << text;
        Screen whole(true, 1170.0f / 1080);
        Apply(Styles()[0], *whole.text);
        for (const char* before : {"0.01", "0.02", "0.03"}) {
            whole.text->text = before;
            whole.Frame();
        }
        whole.text->text = text;
        whole.Frame();
        ASSERT_TRUE(whole.DrawnAsGlyphs());
        EXPECT_EQ(Compare(*part.out.surface(), *whole.out.surface()).differing, 0) << text;
    }
}

}  // namespace
}  // namespace regrow
