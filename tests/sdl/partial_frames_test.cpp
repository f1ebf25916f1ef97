/*
 * Draws a small scene again and again, after one change at a time, and checks that a frame drawn
 * in part has the same pixels as one drawn whole by a second renderer. The fixture builds the
 * scene and keeps pointers to the objects that the steps alter. Run applies the steps in order,
 * each starting from the state the last one left, and draws both ways after it. The parameterised
 * test gives Run either an offscreen output or a window-like kept target at several sizes. A last
 * test counts the items drawn, since drawing too much would not show in the pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/input/camera.h"
#include "platform/sdl/kept_frame.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// Where two surfaces of one size differ: the count and the first place.
struct Difference {
    // The place stays at -1,-1 while the count is 0.
    int count = 0, x = -1, y = -1;
};
// Both surfaces must have 32-bit pixels, and b must be at least as large as a: the loops are
// bounded by a's size alone.
Difference Compare(const SDL_Surface* a, const SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        // The pitch is in bytes and may include padding, so a row is found from it and not from
        // the width: with a pitch of 2800, row 2 starts 1400 pixels in.
        const auto* ra = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4;
        const auto* rb = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4;
        // Rows that match are passed over in one comparison, so the pixel loop runs just for those
        // that differ.
        if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * 4) == 0) continue;
        for (int x = 0; x < a->w; ++x) {
            if (ra[x] == rb[x]) continue;
            // The count is 0 before the first difference alone, so later ones raise it and leave
            // the place as it was.
            if (d.count++ == 0) d.x = x, d.y = y;
        }
    }
    return d;
}

// A window's way of drawing: into a kept render target copied whole onto
// the output before each present.
class KeptWindow {
public:
    // The software renderer draws straight into the surface, so a test can read the pixels back
    // without a real window. The resources, the scene renderer and the kept frame are all given
    // the renderer, so it has to exist before them.
    KeptWindow(int w, int h, DebugLog* log) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ren_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_RenderSetLogicalSize(ren_, 1080, 1920);
        // The smaller ratio is the one at which the whole logical screen fits: 700x1000 gives
        // min(0.648, 0.521) = 0.521.
        res_ = std::make_unique<sdl::Resources>(ren_, std::min(w / 1080.0f, h / 1920.0f), log);
        scene_ = std::make_unique<sdl::SceneRenderer>(ren_, *res_, 1080, 1920);
        kept_ = std::make_unique<sdl::KeptFrame>(ren_, 1080, 1920);
    }
    // Left to themselves, the unique_ptr members would go after this body, when the renderer they
    // were given is already destroyed. So they are reset first, the scene renderer before the
    // resources it was given.
    ~KeptWindow() {
        kept_.reset();
        scene_.reset();
        res_.reset();
        SDL_DestroyRenderer(ren_);
        SDL_FreeSurface(surface_);
    }
    // Returns false and leaves the target alone when the scene renderer sees no change. Begin has
    // to run before DrawChanged, because its result and the flag it fills in both steer that
    // drawing; End then comes before the present.
    bool Draw(const Scene& scene, const Button* held) {
        if (!scene_->Changed(scene, held)) return false;
        bool fresh = false;
        scene_->SetTargetKeepsPixels(kept_->Begin(fresh));
        scene_->DrawChanged(held, fresh);
        kept_->End(true);
        SDL_RenderPresent(ren_);
        return true;
    }
    SDL_Surface* surface() const { return surface_; }
    const sdl::SceneRenderer& renderer() const { return *scene_; }
    bool kept() const { return kept_->available(); }

private:
    // Owned, and freed by hand in the destructor: the renderer first, then the surface it draws
    // into.
    SDL_Surface* surface_;
    SDL_Renderer* ren_;
    std::unique_ptr<sdl::Resources> res_;
    std::unique_ptr<sdl::SceneRenderer> scene_;
    std::unique_ptr<sdl::KeptFrame> kept_;
};

// A screen of the kinds of things the game draws, overlapping: a picture
// file behind it all, a flipped one and an opaque one, a panel under a rimmed label and a
// veil over it, fills of each kind, a button, a fading block, a block that
// moves and a far label.
class PartialFrames : public ::testing::Test {
protected:
    PartialFrames() {
        // The process id keeps test processes running side by side from writing over, or removing,
        // each other's pictures.
        dir = std::filesystem::temp_directory_path() / ("regrow_partial_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Left half orange, right half blue (see-through unless opaque),
        // rasterised at the size each is drawn, as the game's art is.
        auto halves = [&](const char* name, Vec2 size, bool opaque = false) -> const Sprite* {
            const auto file = dir / (std::string(name) + ".svg");
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before the sprite is used. The 2 by 2 view box is stretched to the
            // picture's size: at 400x200 each half is 200 wide and 200 high.
            std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size.x << "\" height=\""
                                << size.y << "\" viewBox=\"0 0 2 2\" preserveAspectRatio=\"none\">"
                                << "<rect width=\"1\" height=\"2\" fill=\"#ff4000\"/>"
                                << "<rect x=\"1\" width=\"1\" height=\"2\" fill=\"#2040ff\" fill-opacity=\""
                                << (opaque ? 1 : 0.5) << "\"/></svg>";
            auto& s = w.assets.Add<Sprite>(name);
            s.file = file.string();
            s.nativeSize = size;
            return &s;
        };

        SceneObject& cam = w.scene().Create("Camera");
        cam.localPosition = {540, 960, -10};
        camera = &cam.Add<Camera>();
        camera->background = {0.1f, 0.2f, 0.3f, 1};
        SceneObject& ground = w.scene().Create("Ground");
        ground.localPosition = {540, 200, 0};
        ground.size = {1080, 400};
        ground.Add<SpriteRenderer>().sprite = Block({0.3f, 0.6f, 0.2f, 1});

        SceneObject& canvas = w.scene().Create("Canvas");
        canvas.Add<Canvas>();
        // Partly see-through, so the ground and the camera's background reach the pixels, and a
        // change of background has something to show.
        Picture(canvas, {540, 960}, {1080, 1920}, halves("backdrop", {1080, 1920})).Get<Image>()->color.a = 0.7f;
        Picture(canvas, {760, 900}, {400, 200}, halves("flipped", {400, 200})).localScale = {-1, 1, 1};
        panel = Picture(canvas, {540, 1700}, {700, 160}, Block({1, 1, 1, 0.5f})).Get<Image>();
        SceneObject& cash = w.scene().Create("Cash", &canvas);
        cash.localPosition = {540, 1700, 0};
        cash.size = {600, 120};
        label = &cash.Add<Text>();
        label->text = "1.00";
        label->fontSize = 80;
        label->outline = {0, 0, 0, 1};
        label->outlineWidth = 4;
        // Spans x 700 to 900, while the label's box ends at 840: a long text runs under the veil
        // and a short one stays clear of it. The last test's counts rest on this.
        veil = Picture(canvas, {800, 1740}, {200, 200}, Block({0, 0, 1, 0.6f})).Get<Image>();
        // An opaque card: what lies under it need not be drawn where it covers.
        Picture(canvas, {250, 1300}, {300, 300}, halves("card", {300, 300}, true));
        // Centred on the card and 30 units smaller on each side, so a change of its fill stays
        // within the opaque card.
        radial = Picture(canvas, {250, 1300}, {240, 240}, Block({1, 1, 0, 1})).Get<Image>();
        radial->filled = true;
        radial->fillMethod = FillMethod::Radial;
        radial->SetFillAmount(0.3f);
        bar = Picture(canvas, {700, 1300}, {400, 60}, Block({0, 1, 0, 1})).Get<Image>();
        bar->filled = true;
        bar->SetFillAmount(0.5f);
        SceneObject& shop = Picture(canvas, {540, 500}, {300, 120}, Block({0.8f, 0.8f, 0.8f, 1}));
        button = &shop.Add<Button>();
        button->pressedSprite = Block({0.2f, 0.2f, 1, 1});
        fader = Picture(canvas, {200, 700}, {150, 150}, Block({1, 0, 1, 1})).Get<Image>();
        // Starts clear of its neighbours at y 1050 to 1150. Run shifts it to x 763 and then to y
        // 900, where it covers 713 to 813 by 850 to 950, inside the flipped picture's 560 to 960
        // by 800 to 1000.
        mover = &Picture(canvas, {800, 1100}, {100, 100}, Block({1, 1, 1, 1}));
        SceneObject& far = w.scene().Create("Far", &canvas);
        far.localPosition = {200, 100, 0};
        far.size = {300, 80};
        far.Add<Text>().text = "far";
        w.Frames(1);
    }
    ~PartialFrames() override { std::filesystem::remove_all(dir); }

    // The number makes each name new. The address is handed out while more sprites are still to be
    // added, so the registry must not move those it holds.
    const Sprite* Block(Color tint) {
        auto& s = w.assets.Add<Sprite>("block" + std::to_string(++blocks));
        s.tint = tint;
        return &s;
    }
    SceneObject& Picture(SceneObject& parent, Vec2 at, Vec2 size, const Sprite* sprite) {
        SceneObject& o = w.scene().Create("Picture" + std::to_string(++pictures), &parent);
        o.localPosition = {at.x, at.y, 0};
        o.size = size;
        o.Add<Image>().sprite = sprite;
        return o;
    }

    struct Step {
        const char* what;
        std::function<void()> change;
        bool partial;  // drawn in part, where every copy is unscaled
    };
    // Every step's change, drawn in part by `draw` and whole by a fresh
    // renderer's pass: the pixels must be the same, frame after frame.
    void Run(int outW, int outH, const std::function<bool(const Button*)>& draw, SDL_Surface* drawn,
             const std::function<bool()>& drewWhole, bool unscaled) {
        // Lives through all the steps but is drawn with Draw, not DrawChanged, at each of them, to
        // give the picture to compare with.
        sdl::Offscreen whole(outW, outH, 1080, 1920, &w.log);
        ASSERT_TRUE(whole.ok());
        // Set by the step that makes the object and used by the one that hides it, so those two
        // must keep their order.
        SceneObject* leaf = nullptr;
        const Step steps[] = {
            {"the first frame", [] {}, false},
            {"a label's text", [&] { label->text = "12.34"; }, true},
            {"and a longer one", [&] { label->text = "1234.56 e7 cash"; }, true},
            {"a radial fill", [&] { radial->SetFillAmount(0.7f); }, true},
            {"a bar's fill", [&] { bar->SetFillAmount(0.25f); }, true},
            {"an object moved", [&] { mover->localPosition.x -= 37; }, true},
            {"and moved over the flipped picture", [&] { mover->localPosition.y = 900; }, false},
            {"an object appearing",
             [&] {
                 leaf = &Picture(*mover->parent(), {300, 900}, {80, 80}, Block({1, 0, 0, 1}));
             },
             false},
            {"and disappearing", [&] { leaf->Hide(); }, false},
            {"a button held", [&] { held = button; }, true},
            {"and let go", [&] { held = nullptr; }, true},
            {"a fade", [&] { fader->color.a = 0.6f; }, true},
            {"further", [&] { fader->color.a = 0.2f; }, true},
            {"out", [&] { fader->color.a = 0; }, true},
            {"and back", [&] { fader->color.a = 0.8f; }, true},
            {"the panel under the label",
             [&] {
                 panel->color = {1, 0.5f, 0.5f, 0.5f};
             },
             true},
            {"the veil over it", [&] { veil->color.a = 0.3f; }, true},
            {"the label's text under both", [&] { label->text = "9 cash"; }, true},
            {"the background",
             [&] {
                 camera->background = {0.3f, 0.2f, 0.1f, 1};
             },
             false},
        };
        for (const Step& s : steps) {
            s.change();
            w.Frames(1);
            // The change must be noticed at all: a false here would mean the old pixels were left
            // standing.
            EXPECT_TRUE(draw(held)) << s.what;
            whole.Draw(w.scene(), held);
            const Difference d = Compare(drawn, whole.surface());
            EXPECT_EQ(d.count, 0) << s.what << ": first at " << d.x << "," << d.y << " of " << outW << "x" << outH;
            // A step marked false may be drawn either way; its pixels alone are checked.
            if (unscaled && s.partial) {
                EXPECT_FALSE(drewWhole()) << s.what;
            }
        }
        // A frame of the world passes with no step applied, which must not count as a change by
        // itself.
        w.Frames(1);
        EXPECT_FALSE(draw(held)) << "nothing changed";
    }

    // Owns the scene and the assets that the pointers below lead into.
    test::TestWorld w;
    std::filesystem::path dir;
    Camera* camera;
    Text* label;
    Image *panel, *veil, *radial, *bar, *fader;
    Button* button;
    SceneObject* mover;
    // What is held is no part of the scene, so it is handed to both renderers at every draw.
    const Button* held = nullptr;
    int blocks = 0, pictures = 0;
};

struct Output {
    int w, h;
    // 540x960 halves both sides, so a 400x200 picture takes 200x100 pixels. 600x1000 scales by
    // 1000/1920, which makes 400 units 208.33 pixels, so copies can't match one to one.
    bool unscaled;  // every copy one texture pixel to one output pixel
    bool window;    // drawn as a window does, into a kept render target
};

class PartialOutputs : public PartialFrames, public ::testing::WithParamInterface<Output> {};

// The fixture is built anew for each output, so the steps begin from the same scene every time.
TEST_P(PartialOutputs, DrawnInPartTheyShowWhatAWholeFrameShows) {
    const Output o = GetParam();
    if (o.window) {
        KeptWindow win(o.w, o.h, &w.log);
        ASSERT_TRUE(win.kept()) << "the software renderer has render targets";
        Run(
            o.w, o.h, [&](const Button* b) { return win.Draw(w.scene(), b); }, win.surface(),
            [&] { return win.renderer().drewWhole(); }, o.unscaled);
    } else {
        sdl::Offscreen part(o.w, o.h, 1080, 1920, &w.log);
        ASSERT_TRUE(part.ok());
        Run(
            o.w, o.h, [&](const Button* b) { return part.DrawChanged(w.scene(), b); }, part.surface(),
            [&] { return part.sceneRenderer().drewWhole(); }, o.unscaled);
    }
}

// Letterboxed outputs scale their copies (and the software renderer then
// draws them whole), and have bars.
INSTANTIATE_TEST_SUITE_P(Outputs, PartialOutputs,
                         ::testing::Values(Output{1080, 1920, true, false}, Output{540, 960, true, false},
                                           Output{600, 1000, false, false}, Output{540, 960, true, true},
                                           Output{700, 1000, false, true}));

// Each count is measured against the draw before it, so the blocks below depend on their order.
TEST_F(PartialFrames, AChangeInOneItemDrawsOnlyWhatLiesUnderOrOverIt) {
    sdl::Offscreen out(1080, 1920, 1080, 1920, &w.log);
    // The first draw gives the later ones something to differ from; its count appears in a failure
    // message.
    out.DrawChanged(w.scene());
    const int all = out.sceneRenderer().itemsDrawn();
    // The old and new places together cover x 750 to 860 and y 1050 to 1150, between the flipped
    // picture, which ends at 1000, and the bar, which starts at 1270.
    mover->localPosition.x += 10;  // over the backdrop alone
    w.Frames(1);
    ASSERT_TRUE(out.DrawChanged(w.scene()));
    EXPECT_FALSE(out.sceneRenderer().drewWhole());
    EXPECT_EQ(out.sceneRenderer().itemsDrawn(), 2) << "the backdrop and the block, of " << all;
    radial->SetFillAmount(0.6f);  // on the opaque card, which hides the backdrop
    w.Frames(1);
    ASSERT_TRUE(out.DrawChanged(w.scene()));
    EXPECT_EQ(out.sceneRenderer().itemsDrawn(), 2) << "the card and the fill";
    // The backdrop counts once for each part, hence 2 + 3. One part around both changes would also
    // take in the bar between them.
    mover->localPosition.x -= 10;  // two far changes at once: two small parts
    label->text = "2.00";
    w.Frames(1);
    ASSERT_TRUE(out.DrawChanged(w.scene()));
    EXPECT_EQ(out.sceneRenderer().itemsDrawn(), 5)
        << "the backdrop and the block; the backdrop, the panel and the label";
    label->text = "1234.56 e7 cash";  // now reaching under the veil
    w.Frames(1);
    ASSERT_TRUE(out.DrawChanged(w.scene()));
    EXPECT_EQ(out.sceneRenderer().itemsDrawn(), 4) << "the backdrop, the panel, the label and the veil";
    // The part drawn must cover the old text as well as the new. The new text alone would need
    // three items, and the veil is the fourth because the old letters lay beneath it.
    label->text = "7 cash";  // its old letters still under the veil
    w.Frames(1);
    ASSERT_TRUE(out.DrawChanged(w.scene()));
    EXPECT_EQ(out.sceneRenderer().itemsDrawn(), 4);
}

}  // namespace
}  // namespace regrow
