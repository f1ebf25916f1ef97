/*
 * Draws scenes into offscreen outputs and checks the pixels that come out. Most tests build on a
 * shared fixture with one camera and one canvas; the last loads the game's own scene and compares
 * pictures taken with and without one of its parts. Scene y counts up from the bottom while output
 * rows count down from the top, so on the half-size output a logical point (x, y) lands at (x / 2,
 * (1920 - y) / 2). A change to a scene shows only after another Draw, so drawing has to come
 * before pixels are read.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "content/game_scene.h"
#include "platform/input/camera.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/ui/ui.h"
#include "support/sdl_test_support.h"
#include "support/test_world.h"

namespace regrow {
namespace {

using test::At;
using test::Near;
using test::Show;

// Opaque black, so a pixel that nothing covered reads 0, 0, 0. Several tests take black as proof
// that a spot was left empty.
constexpr Color kBg{0, 0, 0, 1};

// A small scene on a half-size portrait output: one camera over the tap
// area's place, and a screen canvas.
class SmallScene : public ::testing::Test {
protected:
    // Centred on 540, 960, this camera sees world x 0..1080 and y 0..1920, so world and canvas
    // positions coincide. It is created before any camera a test adds, which matters because the
    // first live one wins.
    SmallScene() {
        camera = &Camera(540, kBg);
        canvas = &w.scene().Create("Canvas");
        canvas->Add<Canvas>();
    }
    // A sprite without a file: drawn as a block of its tint.
    const Sprite* Block(Color tint) {
        // The running number gives each block its own asset name, so blocks of different tints can
        // stand in one scene.
        auto& s = w.assets.Add<Sprite>("block" + std::to_string(++blocks));
        s.tint = tint;
        return &s;
    }
    // Inside this class the plain name means this method, so the component has to be written
    // regrow::Camera.
    SceneObject& Camera(float x, Color bg) {
        SceneObject& o = w.scene().Create("Camera" + std::to_string(x));
        o.localPosition = {x, 960, -10};
        o.Add<regrow::Camera>().background = bg;
        return o;
    }
    // `at` is relative to the parent: a screen position under the canvas, an offset under another
    // picture. The picture reaches half of `size` to each side of it.
    SceneObject& Picture(SceneObject* parent, Vec2 at, Vec2 size, const Sprite* sprite) {
        SceneObject& o = w.scene().Create("Picture", parent);
        o.localPosition = {at.x, at.y, 0};
        o.size = size;
        o.Add<Image>().sprite = sprite;
        return o;
    }
    // Redraws the whole scene on each call, then reads one pixel. x and y are logical, and 0.5
    // takes them to the half-size output. `held` is the button to draw as being pressed; null
    // means none.
    SDL_Color Render(float x, float y, const Button* held = nullptr) {
        out.Draw(w.scene(), held);
        return At(out, x, y, 0.5f);
    }

    // Declared before `out`, which is given a pointer to this world's log: members are built in
    // this order and destroyed in reverse, so the log outlives the output.
    test::TestWorld w;
    SceneObject* camera;
    SceneObject* canvas;
    sdl::Offscreen out{540, 960, 1080, 1920, &w.log};
    int blocks = 0;
};

TEST_F(SmallScene, WorldShowsThroughTheFirstLiveCameraWithTheCanvasOnTop) {
    SceneObject& far = Camera(1620, {0, 0, 1, 1});  // the productive area's place
    camera->Hide();
    SceneObject& red = w.scene().Create("Red");
    // Seen from the camera at 1620 this lands at 1820 - 1620 + 540 = 740, the same spot as the
    // small white picture, and covers x 640..840 there.
    red.localPosition = {1620 + 200, 960 - 400, 0};
    red.size = {200, 200};
    red.Add<SpriteRenderer>().sprite = Block({1, 0, 0, 1});
    Picture(canvas, {740, 560}, {40, 40}, Block({1, 1, 1, 1}));
    Picture(canvas, {540, 300}, {200, 100}, Block({1, 1, 0, 1}));  // near the bottom: y counts up

    ASSERT_TRUE(out.ok());
    // x 820 is inside the red square but clear of the white picture, which ends at 760.
    SDL_Color c = Render(740 + 80, 560);
    EXPECT_TRUE(Near(c, 255, 0, 0)) << Show(c);
    c = Render(740, 560);
    EXPECT_TRUE(Near(c, 255, 255, 255)) << "canvas over the world " << Show(c);
    c = Render(540, 300);
    EXPECT_TRUE(Near(c, 255, 255, 0)) << Show(c);
    // No object covers this point, so it shows the background of whichever camera drew: blue from
    // the second, black if the hidden one had drawn.
    c = Render(540, 1620);
    EXPECT_TRUE(Near(c, 0, 0, 255)) << "a hidden camera does not draw " << Show(c);

    // From x 540 the red square at 1820 lies beyond the right edge at 1080, so its old spot turns
    // black, while the canvas pictures stay put because they do not follow a camera.
    camera->Show();  // created first: it wins once live
    c = Render(740 + 80, 560);
    EXPECT_TRUE(Near(c, 0, 0, 0)) << Show(c);
    c = Render(540, 300);
    EXPECT_TRUE(Near(c, 255, 255, 0)) << Show(c);
    (void)far;
}

// Where the pixels of one colour lie on the output.
struct Extent {
    // The minimums start above any coordinate and the maximums below, so the first match sets all
    // four. Without a match they keep these values and mean nothing, so check `count` first.
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};
// Scans every pixel and reports in output pixels, with rows counted from the top, not in logical
// units.
Extent Find(const sdl::Offscreen& out, const std::function<bool(SDL_Color)>& match) {
    Extent e;
    for (int y = 0; y < out.surface()->h; ++y)
        for (int x = 0; x < out.surface()->w; ++x)
            if (match(out.Pixel(x, y))) {
                ++e.count;
                e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
            }
    return e;
}

TEST_F(SmallScene, LabelGlyphsLieInTheirBoxInTheirTagColours) {
    SceneObject& label = w.scene().Create("Label", canvas);
    label.localPosition = {540, 960, 0};
    label.size = {600, 100};
    auto& t = label.Add<Text>();
    t.fontSize = 60;
    t.text = "HH <color=red>HH</color> <color=#0000FF>HH</color>";
    out.Draw(w.scene());

    // Accepts pixels within 20 of a full colour. Smoothed glyph edges blend into the black
    // background and mostly fall outside that, so the extents follow the solid strokes.
    auto pure = [](int r, int g, int b) { return [=](SDL_Color c) { return Near(c, r, g, b, 20); }; };
    Extent white = Find(out, pure(255, 255, 255)), red = Find(out, pure(255, 0, 0)), blue = Find(out, pure(0, 0, 255));
    ASSERT_GT(white.count, 50);
    ASSERT_GT(red.count, 50);
    ASSERT_GT(blue.count, 50);
    // The box is x 240..840, y 910..1010 in logical pixels: half that out.
    for (const Extent& e : {white, red, blue}) {
        EXPECT_GE(e.minX, 120);
        EXPECT_LE(e.maxX, 420);
        // The y axis turns over: the box's upper edge at 1010 becomes the smaller row, (1920 -
        // 1010) / 2 = 455, and its lower edge at 910 becomes row 505.
        EXPECT_GE(e.minY, (1920 - 1010) / 2);
        EXPECT_LE(e.maxY, (1920 - 910) / 2);
    }
    // The three runs stand in reading order without overlapping, so a change of colour does not
    // restart the line.
    EXPECT_LT(white.maxX, red.minX);
    EXPECT_LT(red.maxX, blue.minX);
    // Centred: as much room on the left as on the right.
    EXPECT_NEAR(white.minX - 120, 420 - blue.maxX, 6);
}

// The cash changes every frame: once the label cache is full, the texture of
// the label it drops takes the new one's pixels. What shows must be the new
// text, as a renderer that never drew the old ones draws it.
TEST_F(SmallScene, ALabelChangingEveryFrameShowsItsLatestTextOnceTheCacheIsFull) {
    // Both worlds build their label here, so the two pictures can differ only through what was
    // drawn earlier.
    auto cashLabel = [](test::TestWorld& world, SceneObject* parent) -> Text& {
        SceneObject& label = world.scene().Create("Cash", parent);
        label.localPosition = {540, 960, 0};
        label.size = {1000, 140};
        auto& t = label.Add<Text>();
        t.fontSize = 110;
        t.outline = {0, 0, 0, 1};
        t.outlineWidth = 7;
        return t;
    };
    Text& cash = cashLabel(w, canvas);
    char text[16];
    for (int i = 0; i < 400; ++i) {  // far more than the cache holds at this size
        // Runs from 10.00 to 13.99, a new text on each pass. The buffer still holds 13.99 after
        // the loop, and the fresh world draws that.
        std::snprintf(text, sizeof text, "%d.%02d", 10 + i / 100, i % 100);
        cash.text = text;
        out.Draw(w.scene());
    }
    test::TestWorld fresh;
    // Repeats the fixture's camera and canvas by hand, because the fixture's helpers build only in
    // its own world.
    SceneObject& freshCamera = fresh.scene().Create("Camera");
    freshCamera.localPosition = {540, 960, -10};
    freshCamera.Add<regrow::Camera>().background = kBg;
    SceneObject& freshCanvas = fresh.scene().Create("Canvas");
    freshCanvas.Add<Canvas>();
    cashLabel(fresh, &freshCanvas).text = text;
    sdl::Offscreen once{540, 960, 1080, 1920, &fresh.log};
    once.Draw(fresh.scene());
    int differing = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const SDL_Color a = out.Pixel(x, y), b = once.Pixel(x, y);
            // Compared exactly, without a tolerance: both pictures come from the same drawing
            // steps, so even one pixel left over from a dropped label counts. Alpha is ignored.
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0) << "the last text was " << text;
}

TEST_F(SmallScene, AnOutlinedLabelRimsEveryLetterInItsOutlineColour) {
    Picture(canvas, {540, 960}, {1080, 400}, Block({1, 1, 1, 1}));  // white behind white text
    SceneObject& label = w.scene().Create("Label", canvas);
    label.localPosition = {540, 960, 0};
    label.size = {600, 100};
    auto& t = label.Add<Text>();
    t.fontSize = 80;
    // The untagged letters are white on white, so only their rim can make them visible.
    t.text = "HH <color=green>HH</color>";
    t.outline = {0, 0, 0, 1};
    t.outlineWidth = 6;
    out.Draw(w.scene());
    // Black and green pixels over the white block (output rows 380..580).
    auto count = [&](int r, int g, int b) {
        int n = 0;
        // Stays ten rows inside the white block at both ends, so the black background above and
        // below it is not counted as rim.
        for (int y = 390; y < 570; ++y)
            for (int x = 0; x < 540; ++x) n += Near(out.Pixel(x, y), r, g, b, 24);
        return n;
    };
    EXPECT_GT(count(0, 0, 0), 200) << "the rim shows where there was only white";
    EXPECT_GT(count(77, 217, 102), 50) << "tag colours stay on top of the rim";
    // The same text without a rim leaves only its green on the white.
    t.outlineWidth = 0;
    // The same label is drawn again with only its outline width changed, so a picture of it cached
    // with the rim must not be reused. Zero black pixels also shows that the earlier count came
    // from the rim alone.
    out.Draw(w.scene());
    EXPECT_EQ(count(0, 0, 0), 0);
    EXPECT_GT(count(77, 217, 102), 50);
}

TEST_F(SmallScene, LongLabelsWrapInsideTheirBoxWidth) {
    SceneObject& label = w.scene().Create("Label", canvas);
    label.localPosition = {540, 960, 0};
    label.size = {300, 100};
    auto& t = label.Add<Text>();
    t.fontSize = 40;
    t.text = "wrap these words inside a narrow box";
    out.Draw(w.scene());
    Extent e = Find(out, [](SDL_Color c) { return c.r > 128; });
    ASSERT_GT(e.count, 100);
    // The 300 wide box covers x 390..690, which is 195..345 on the output. Only the width is held
    // to the box; the height is checked just to show that the text wrapped.
    EXPECT_GE(e.minX, (540 - 150) / 2);
    EXPECT_LE(e.maxX, (540 + 150) / 2);
    EXPECT_GT(e.maxY - e.minY, 40) << "more than one line of 40 px text (20 px on this output)";
}

// A figure that must stay on one line in its box (an oxygen rate beside a
// badge, a tree menu's "then O2 ..." over a price) is drawn smaller instead.
TEST_F(SmallScene, AShrinkingLabelStaysOnOneLineInsideItsInsetBox) {
    SceneObject& label = w.scene().Create("Label", canvas);
    label.localPosition = {540, 960, 0};
    label.size = {420, 150};
    auto& t = label.Add<Text>();
    t.fontSize = 40;
    t.text = "3.88e6 O2/sec and much more";
    t.align = TextAlign::Right;
    t.shrinkToFit = true;
    // The box covers x 330..750. The insets leave 465..720, so the text has 255 logical pixels,
    // about 127 on the output, to fit its one line into.
    t.insetLeft = 135;
    t.insetRight = 30;
    out.Draw(w.scene());
    Extent e = Find(out, [](SDL_Color c) { return c.r > 128; });
    ASSERT_GT(e.count, 100);
    EXPECT_GE(e.minX, (540 - 210 + 135) / 2) << "clear of the badge";
    EXPECT_LE(e.maxX, (540 + 210 - 30) / 2 + 1) << "clear of the rim";
    // Together with the side limits this tells shrinking from wrapping: a second line would keep
    // the sides but make the text taller.
    EXPECT_LT(e.maxY - e.minY, 25) << "one line of at most 40 px text (20 px on this output)";
}

TEST_F(SmallScene, LetterboxBarsAreTheClearColourAndTheScreenSitsBetween) {
    // Times 255 this is 51, 153, 102, the colour expected below wherever the screen shows no
    // picture.
    camera->Get<regrow::Camera>()->background = {0.2f, 0.6f, 0.4f, 1};
    Picture(canvas, {50, 50}, {100, 100}, Block({1, 0, 0, 1}));  // the bottom-left corner
    sdl::Offscreen wide(1000, 1000, 1080, 1920, &w.log);
    ASSERT_TRUE(wide.ok());
    wide.Draw(w.scene());
    // 1080x1920 shown 1000 high is 562.5 wide: bars left and right of x 219..781.
    const SDL_Color bar = sdl::kBarColor;
    // The bars are (1000 - 562.5) / 2 = 218.75 wide. 212 and 788 probe close to their inner edges,
    // the others further out. The tolerance is 0 because nothing may be blended into them.
    for (int x : {0, 100, 212, 788, 900, 999}) {
        SDL_Color c = wide.Pixel(x, 500);
        EXPECT_TRUE(Near(c, bar.r, bar.g, bar.b, 0)) << "x " << x << " " << Show(c);
    }
    SDL_Color c = wide.Pixel(500, 500);
    EXPECT_TRUE(Near(c, 51, 153, 102)) << Show(c);
    // At 1000 / 1920 the 100 wide picture is about 52 pixels, covering x 219..271 and rows
    // 948..1000. Row 992 is inside it and row 940, probed next, just above.
    c = wide.Pixel(226, 992);
    EXPECT_TRUE(Near(c, 255, 0, 0)) << "the corner picture " << Show(c);
    c = wide.Pixel(226, 940);
    EXPECT_TRUE(Near(c, 51, 153, 102)) << Show(c);
}

TEST_F(SmallScene, ButtonsLookPressedWhileHeldAndDimmedWhileDisabled) {
    const Sprite* grey = Block({0.8f, 0.8f, 0.8f, 1});
    const Sprite* blue = Block({0, 0, 1, 1});
    struct Case {
        const char* what;
        bool held, disabled;
        const Sprite* pressedSprite;
        // Asks for darkening on top of the button's own pressed picture. A held button without
        // such a picture darkens even when this is false.
        bool pressedLook;
        int r, g, b;
        ButtonLook look = ButtonLook::Plain;
    };
    // The grey is 0.8 * 255 = 204. Holding multiplies by about 0.75 (153, or 255 to 191 for the
    // blue picture), disabling by 0.55 (112) and being unaffordable by 0.65 (133). Unaffordable
    // and held combine to 99, but a disabled button ignores being held, its pressed picture
    // included.
    const Case cases[] = {
        {"idle", false, false, nullptr, false, 204, 204, 204},
        {"held", true, false, nullptr, false, 153, 153, 153},
        {"held, own picture", true, false, blue, false, 0, 0, 255},
        {"held, own picture and darker", true, false, blue, true, 0, 0, 191},
        {"disabled", false, true, nullptr, false, 112, 112, 112},
        {"disabled and held", true, true, blue, false, 112, 112, 112},
        {"affordable", false, false, nullptr, false, 204, 204, 204, ButtonLook::Affordable},
        {"unaffordable", false, false, nullptr, false, 133, 133, 133, ButtonLook::Unaffordable},
        {"unaffordable and held", true, false, nullptr, false, 99, 99, 99, ButtonLook::Unaffordable},
    };
    for (const Case& k : cases) {
        SceneObject& o = Picture(canvas, {540, 960}, {300, 120}, grey);
        auto& b = o.Add<Button>();
        b.pressedSprite = k.pressedSprite;
        b.pressedLook = k.pressedLook;
        b.SetEnabled(!k.disabled);
        b.look = k.look;
        SDL_Color c = Render(540, 960, k.held ? &b : nullptr);
        EXPECT_TRUE(Near(c, k.r, k.g, k.b, 4)) << k.what << " " << Show(c);
        // Each case puts its button in the same place, so the finished one is hidden to keep it
        // out of the next picture.
        o.Hide();
    }
}

TEST_F(SmallScene, AnUnaffordableButtonDimsItsPictureButNotItsCaption) {
    const Sprite* grey = Block({0.8f, 0.8f, 0.8f, 1});
    SceneObject& o = Picture(canvas, {540, 960}, {600, 200}, grey);
    o.Add<Button>().look = ButtonLook::Unaffordable;
    // A child of the button's object, with no position of its own, so it sits on the button's
    // centre. The dimming must stop at the button's picture and not pass down to it.
    SceneObject& caption = w.scene().Create("Caption", &o);
    caption.size = {600, 200};
    auto& t = caption.Add<Text>();
    t.text = "IIIIIIII";
    t.fontSize = 120;
    t.color = {1, 1, 1, 1};
    out.Draw(w.scene(), nullptr);
    int white = 0;
    // These rows and columns are the button's own area: logical x 240..840 and y 860..1060, halved
    // and turned over.
    for (int y = 430; y < 530; ++y)
        for (int x = 120; x < 420; ++x)
            if (Near(out.Pixel(x, y), 255, 255, 255, 3)) ++white;
    EXPECT_GT(white, 100) << "the caption keeps its full white";
    // Near the button's upper left corner, away from the letters: 204 * 0.65 is about 133.
    EXPECT_TRUE(Near(At(out, 250, 1040, 0.5f), 133, 133, 133, 4)) << Show(At(out, 250, 1040, 0.5f));
}

TEST_F(SmallScene, FilledImagesShowOnlyTheirFilledPart) {
    struct Case {
        const char* what;
        FillMethod method;
        float amount;
        Vec2 filled, empty;  // offsets from the centre of a 400x400 image
    };
    // Offsets run from -200 to 200 with y upwards. A vertical fill of 0.25 covers -200..-100, so
    // -150 is filled and -50 is not. A radial fill of 0.75 takes the top right, bottom right and
    // bottom left quarters in turn, leaving the top left empty.
    const Case cases[] = {
        {"horizontal, from the left", FillMethod::Horizontal, 0.5f, {-150, 0}, {50, 0}},
        {"vertical, from the bottom", FillMethod::Vertical, 0.25f, {0, -150}, {0, -50}},
        {"radial, clockwise from the top", FillMethod::Radial, 0.25f, {100, 100}, {-100, 100}},
        {"radial, three quarters", FillMethod::Radial, 0.75f, {-100, -100}, {-100, 100}},
        {"empty", FillMethod::Horizontal, 0, {1000, 1000}, {-150, 0}},
    };
    for (const Case& k : cases) {
        SceneObject& o = Picture(canvas, {540, 960}, {400, 400}, Block({0, 1, 0, 1}));
        auto& img = *o.Get<Image>();
        img.filled = true;
        img.fillMethod = k.method;
        img.SetFillAmount(k.amount);
        // An x of 1000 marks the case that has no filled point to probe.
        if (k.filled.x < 1000) {
            SDL_Color c = Render(540 + k.filled.x, 960 + k.filled.y);
            EXPECT_TRUE(Near(c, 0, 255, 0)) << k.what << " " << Show(c);
        }
        SDL_Color c = Render(540 + k.empty.x, 960 + k.empty.y);
        EXPECT_TRUE(Near(c, 0, 0, 0)) << k.what << " " << Show(c);
        o.Hide();
    }
}

TEST_F(SmallScene, AnimatorPoseMovesScalesAndFadesTheObjectWithItsChildren) {
    SceneObject& parent = w.scene().Create("Pulse", canvas);
    parent.localPosition = {440, 960, 0};
    parent.size = {0, 0};
    auto& anim = parent.Add<Animator>();
    // Each start value equals its end value, so the pose is the same at any moment and the test
    // needs no frames to pass.
    Motion m;
    m.scaleFrom = m.scaleTo = {2, 2};
    m.offsetFrom = m.offsetTo = {100, 0};
    m.alphaFrom = m.alphaTo = 0.5f;
    anim.states["big"] = m;
    anim.Play("big");
    Picture(&parent, {0, 0}, {100, 100}, Block({1, 1, 1, 1}));
    // The offset moves the parent from 440 to 540 and is not itself scaled, but the child's 150 is
    // doubled: 540 + 300 = 840. Each child becomes 200 wide, so they cover 440..640 and 740..940
    // with 690 in the gap.
    Picture(&parent, {150, 0}, {100, 100}, Block({1, 1, 1, 1}));

    // The first child: 200x200 around 540; the second 300 further right.
    for (float x : {540.0f - 90, 540.0f + 90, 840.0f - 90, 840.0f + 90}) {
        SDL_Color c = Render(x, 960);
        // Half-transparent white over black gives about 128. The parent's alpha reaches both
        // children.
        EXPECT_TRUE(Near(c, 128, 128, 128)) << "x " << x << " " << Show(c);
    }
    SDL_Color c = Render(690, 960);
    EXPECT_TRUE(Near(c, 0, 0, 0)) << "the gap between them " << Show(c);
}

TEST_F(SmallScene, SvgPicturesFillTheirObjectAndFlipWithANegativeScale) {
    // Left half red, right half blue, drawn at twice its own size.
    auto dir = std::filesystem::temp_directory_path() / ("regrow_svg_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "halves.svg";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the first draw can read it.
    std::ofstream(file)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">"
           "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
           "<rect x=\"50\" y=\"0\" width=\"50\" height=\"50\" fill=\"#0000ff\"/></svg>";
    auto& sprite = w.assets.Add<Sprite>("halves");
    sprite.file = file.string();
    sprite.nativeSize = {100, 50};
    SceneObject& plain = Picture(canvas, {300, 960}, {400, 200}, &sprite);
    SceneObject& flipped = Picture(canvas, {780, 960}, {400, 200}, &sprite);
    // Mirrors the picture about its own centre, so it keeps its place and shows blue on the left.
    flipped.localScale = {-1, 1, 1};

    struct Probe {
        float x, y;
        int r, g, b;
    };
    // The last probe is at y 1080, above the picture's top edge at 1060, and must stay black: the
    // picture fills its object and no more.
    for (Probe p :
         {Probe{300 - 180, 960 + 80, 255, 0, 0}, Probe{300 + 180, 960 - 80, 0, 0, 255},
          Probe{780 - 180, 960, 0, 0, 255}, Probe{780 + 180, 960, 255, 0, 0}, Probe{300, 960 + 120, 0, 0, 0}}) {
        SDL_Color c = Render(p.x, p.y);
        EXPECT_TRUE(Near(c, p.r, p.g, p.b, 12)) << p.x << "," << p.y << " " << Show(c);
    }
    (void)plain;
    std::filesystem::remove_all(dir);
}

// --- the game's own tap screen ---

// Pixels that differ between two renders, and how many lie outside a box.
struct Change {
    int inside = 0, outside = 0;
};
// Compares whole 4-byte pixels, so both surfaces need 32-bit pixels and `a` must be at least as
// large as `before`. Rows are stepped by each surface's own pitch, which may exceed width * 4.
// `box` is in output pixels.
Change Compare(const sdl::Offscreen& a, SDL_Surface* before, SDL_Rect box) {
    Change ch;
    for (int y = 0; y < before->h; ++y)
        for (int x = 0; x < before->w; ++x) {
            Uint32 was = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(before->pixels) + y * before->pitch + x * 4);
            Uint32 now =
                *reinterpret_cast<Uint32*>(static_cast<Uint8*>(a.surface()->pixels) + y * a.surface()->pitch + x * 4);
            if (was == now) continue;
            SDL_Point pt{x, y};
            (SDL_PointInRect(&pt, &box) ? ch.inside : ch.outside)++;
        }
    return ch;
}

TEST(GameTapScreen, ArrowsAndLabelsAreDrawnWhereTheyStand) {
    test::TestWorld w;
    content::RegisterScenes(w.engine);
    w.engine.LoadScene(1);
    // Frames run only here. None passes between the two draws of a part, so nothing but the
    // removed part can change the picture.
    w.Frames(5);
    sdl::Offscreen out(540, 960, 1080, 1920, &w.log);
    ASSERT_TRUE(out.ok());

    struct Part {
        const char* path;
        bool label;  // blank its text instead of hiding it
    };
    for (Part part : {Part{"Canvas/TapLeftArrow", false}, Part{"Canvas/TapRightArrow", false},
                      Part{"Canvas/PerSecondUnit", true}}) {
        SceneObject* o = w.scene().FindPath(part.path);
        ASSERT_NE(o, nullptr) << part.path;
        out.Draw(w.scene());
        // The next Draw replaces the output's pixels, so the first picture has to be copied. The
        // copy belongs to this loop and is freed below.
        SDL_Surface* before = SDL_DuplicateSurface(out.surface());
        std::string text;
        if (part.label) {
            text = o->Get<Text>()->text;
            o->Get<Text>()->text.clear();
        } else {
            o->Hide();
        }
        out.Draw(w.scene());
        // Its box on the half-size output, with a pixel of slack for smoothing.
        Vec3 p = o->position();
        // Half size with y turned over, one pixel wider on each side. An object 100 wide at x 540
        // really covers 245..295; the box starts at (540 - 50) / 2 - 1 = 244 and is 50 + 3 = 53
        // wide.
        SDL_Rect box{static_cast<int>((p.x - o->size.x / 2) / 2) - 1,
                     static_cast<int>((1920 - p.y - o->size.y / 2) / 2) - 1, static_cast<int>(o->size.x / 2) + 3,
                     static_cast<int>(o->size.y / 2) + 3};
        Change ch = Compare(out, before, box);
        // Thin glyphs change far fewer pixels than an arrow, hence the lower limit for a label.
        EXPECT_GT(ch.inside, part.label ? 40 : 2000) << part.path;
        EXPECT_EQ(ch.outside, 0) << part.path;
        SDL_FreeSurface(before);
        // Puts the part back, so the next one is compared against the complete screen.
        if (part.label)
            o->Get<Text>()->text = text;
        else
            o->Show();
    }
}

}  // namespace
}  // namespace regrow
