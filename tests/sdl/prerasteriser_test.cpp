/*
 * Checks that pictures rasterised before their first draw, by a worker thread or in steps between
 * frames, equal those made on the spot and are handed over at most once. The first tests drive the
 * prerasteriser directly: Start gives it a list, Finish or Pump moves the work on, and Take or
 * TakeAny hands out surfaces that the test must free. The later ones go through the resources of
 * an offscreen output, where frame calls move the work on, and count how many pictures still had
 * to be made at a draw. Those on scale and budget check which textures are kept, made again or let
 * go.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/scene_needs.h"
#include "content/game_scene.h"
#include "content/sprites.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "platform/input/camera.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/prerasteriser.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/services/debug_log.h"
#include "platform/ui/scene_layout.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// Builds the path without looking for the file, so a test can also name a picture that isn't
// there.
std::string Art(const char* name) { return content::AssetDir() + "/sprites/" + name + ".svg"; }

// A null on either side counts as different, even two nulls, so a picture that failed both ways
// can't pass as equal. Rows are compared one at a time over the bytes of their pixels, as the
// pitches and the padding after a row may differ.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

// Runs the work to its end: the worker's, or a picture per call without one.
void Finish(sdl::Prerasteriser& ahead, bool threaded) {
    // The bound keeps a stuck worker from hanging the test: at 1 ms a round it gives up after some
    // 20 seconds. It does so without a failure, so the caller has to check the outcome itself.
    for (int i = 0; i < 20000 && !ahead.finished(); ++i) {
        if (threaded) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            ahead.Pump();
        }
    }
}

// The parameter is true with a worker thread and false where the test's own Pump calls do the
// work.
class Ahead : public ::testing::TestWithParam<bool> {};

TEST_P(Ahead, MakesEachPictureAsAtItsFirstDrawAndHandsItOverOnce) {
    const bool threaded = GetParam();
    // Room for four waiting pictures lets all of this list be made before one is taken. With less
    // room the work would stop for want of a Take, and Finish would run to its bound.
    sdl::Prerasteriser ahead(threaded, 4);
    const std::string coin = Art("coin"), bg = Art("env_bg_0"), missing = Art("no_such_picture");
    // One file at two sizes makes two pictures, and the missing file stands in the middle to show
    // that a failure doesn't hold up what follows it.
    ahead.Start({{coin, 70, 70}, {bg, 270, 480}, {missing, 10, 10}, {coin, 35, 35}});
    Finish(ahead, threaded);
    ASSERT_TRUE(ahead.finished());
    EXPECT_FALSE(ahead.done()) << "made, not yet taken";
    for (auto [file, w, h] : {std::tuple{coin, 70, 70}, {bg, 270, 480}, {coin, 35, 35}}) {
        sdl::Prerasteriser::Picture made = ahead.Take(file, w, h);
        ASSERT_NE(made.surface, nullptr) << file << " " << w;
        // The reference, made here on the test's thread and owned by the test, as is the surface
        // that Take returns.
        SDL_Surface* direct = sdl::RasterisePicture(file, w, h);
        EXPECT_TRUE(SamePixels(made.surface, direct)) << file << " " << w;
        EXPECT_EQ(made.opaque, sdl::IsOpaque(direct)) << file;
        SDL_FreeSurface(direct);
        SDL_FreeSurface(made.surface);
        EXPECT_EQ(ahead.Take(file, w, h).surface, nullptr) << "handed over once";
    }
    // A file that could not be read gives an empty picture and still counts as dealt with, or
    // done() below would stay false.
    EXPECT_EQ(ahead.Take(missing, 10, 10).surface, nullptr);
    EXPECT_EQ(ahead.Take(coin, 71, 70).surface, nullptr) << "another size is another picture";
    EXPECT_TRUE(ahead.done());
}

TEST_P(Ahead, APictureAskedForBeforeItIsReadyIsNeverHandedOverLater) {
    const bool threaded = GetParam();
    sdl::Prerasteriser ahead(threaded);
    const std::string a = Art("general_view_0"), b = Art("coin");
    ahead.Start({{a, 540, 960}, {b, 70, 70}});
    // Asked for straight after Start. Without a worker nothing has been begun, so the answer is
    // empty and the picture is struck from the work; with one, it may or may not be ready.
    sdl::Prerasteriser::Picture early = ahead.Take(a, 540, 960);
    Finish(ahead, threaded);
    sdl::Prerasteriser::Item item;
    sdl::Prerasteriser::Picture made;
    std::vector<std::string> handed;
    if (early.surface) {
        handed.push_back(a);  // the worker was quicker than the question
        SDL_FreeSurface(early.surface);
    }
    // Empties whatever is left; the item tells which picture each surface is.
    while (ahead.TakeAny(item, made)) {
        handed.push_back(item.file);
        SDL_FreeSurface(made.surface);
    }
    if (!threaded) {
        EXPECT_EQ(std::count(handed.begin(), handed.end(), a), 0) << "made where it was needed";
    }
    // With a worker both outcomes are allowed, but a picture already handed out early must not
    // turn up a second time.
    EXPECT_LE(std::count(handed.begin(), handed.end(), a), 1);
    EXPECT_EQ(std::count(handed.begin(), handed.end(), b), 1);
    EXPECT_TRUE(ahead.done());
}

// The second Start replaces the list of the first, including a picture that a Pump may have begun.
TEST_P(Ahead, StartingAgainDropsTheEarlierWorkAndAStopMidwayLeavesNothingBehind) {
    const bool threaded = GetParam();
    const std::string a = Art("env_bg_1"), b = Art("coin");
    {
        sdl::Prerasteriser ahead(threaded);
        ahead.Start({{a, 1080, 1920}, {a, 540, 960}});
        // Without a worker this gets the old work under way, so the next Start has something to
        // drop.
        ahead.Pump();
        ahead.Start({{b, 70, 70}});
        Finish(ahead, threaded);
        EXPECT_EQ(ahead.Take(a, 540, 960).surface, nullptr);
        sdl::Prerasteriser::Picture made = ahead.Take(b, 70, 70);
        EXPECT_NE(made.surface, nullptr);
        // SDL_FreeSurface takes a null, so the check above needn't end the test.
        SDL_FreeSurface(made.surface);
    }
    sdl::Prerasteriser stopped(threaded);
    stopped.Start({{a, 1080, 1920}, {a, 540, 960}, {b, 70, 70}});
    // Destroyed at once: the worker stops and its pictures are freed (the
    // leak checker of the sanitizer build sees it).
}

// With room for one, the work must pause while a picture waits and go on once it is taken. All
// three coming out shows that it doesn't stay paused.
TEST_P(Ahead, NoMoreThanTheWaitingPicturesAreHeldUntilOneIsTaken) {
    const bool threaded = GetParam();
    sdl::Prerasteriser ahead(threaded, 1);
    const std::string coin = Art("coin");
    ahead.Start({{coin, 20, 20}, {coin, 21, 21}, {coin, 22, 22}});
    // The widths 20, 21 and 22 tell the pictures apart, so the list shows a lost or repeated one.
    std::vector<int> handed;
    for (int i = 0; i < 20000 && handed.size() < 3; ++i) {
        ahead.Pump(3);
        if (threaded) std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Looked at before this round's take, when the number waiting is at its highest.
        EXPECT_LE(ahead.waiting(), 1u);
        sdl::Prerasteriser::Item item;
        sdl::Prerasteriser::Picture made;
        // Taken only every few rounds, so the worker has time to run ahead.
        if (i % 5 == 4 && ahead.TakeAny(item, made)) {
            handed.push_back(item.w);
            SDL_FreeSurface(made.surface);
        }
    }
    // Sorted because the test asks that each came out once, not in which order.
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, (std::vector<int>{20, 21, 22}));
    EXPECT_TRUE(ahead.done());
}

// Without a worker, a picture wanted halfway through its slices is finished
// there, whole and once, not begun again.
TEST(AheadInSlices, APictureWantedWhileBeingMadeIsFinishedThere) {
    sdl::Prerasteriser ahead(false);
    const std::string bg = Art("env_bg_1");
    ahead.Start({{bg, 1080, 1920}});
    // Pump(0) does one small step, so two of them leave the picture begun but not complete.
    ahead.Pump(0);
    ahead.Pump(0);
    // Without this check a picture already complete would pass the rest and the halfway case would
    // go untested.
    ASSERT_FALSE(ahead.finished()) << "a screen-sized picture takes more than two steps";
    // Contrast the picture asked for before any step was done, which comes back empty: one already
    // begun is completed inside this call.
    sdl::Prerasteriser::Picture made = ahead.Take(bg, 1080, 1920);
    ASSERT_NE(made.surface, nullptr);
    SDL_Surface* direct = sdl::RasterisePicture(bg, 1080, 1920);
    EXPECT_TRUE(SamePixels(made.surface, direct));
    EXPECT_EQ(made.opaque, sdl::IsOpaque(direct));
    SDL_FreeSurface(direct);
    SDL_FreeSurface(made.surface);
    EXPECT_EQ(ahead.Take(bg, 1080, 1920).surface, nullptr) << "handed over once";
    EXPECT_TRUE(ahead.done());
}

// A store of kept pictures in memory, as a page's storage is.
class KeptInMemory final : public sdl::KeptPictures {
public:
    // Owns its surfaces, those a test puts in by hand included, and frees them in the destructor.
    std::map<std::string, SDL_Surface*> pictures;  // by "file w h"
    // The keys in the order Keep was called. A picture put straight into the map leaves no entry,
    // which lets a test tell a copied one from one rasterised and kept.
    std::vector<std::string> kept;
    ~KeptInMemory() override {
        for (auto& [k, s] : pictures) SDL_FreeSurface(s);
    }
    static std::string Key(const std::string& file, int w, int h) {
        return file + " " + std::to_string(w) + " " + std::to_string(h);
    }
    // Hands out a duplicate, which the caller frees, so the stored surface outlasts it. It reports
    // each picture as not opaque, since the flag given to Keep isn't stored.
    SDL_Surface* Find(const std::string& file, int w, int h, bool& opaque) override {
        auto it = pictures.find(Key(file, w, h));
        if (it == pictures.end()) return nullptr;
        opaque = false;
        return SDL_DuplicateSurface(it->second);
    }
    // The picture stays the caller's, so a copy is stored. The cast is there because
    // SDL_DuplicateSurface takes a pointer to non-const, though it only reads from it.
    void Keep(const std::string& file, int w, int h, const SDL_Surface& picture, bool) override {
        kept.push_back(Key(file, w, h));
        pictures[Key(file, w, h)] = SDL_DuplicateSurface(const_cast<SDL_Surface*>(&picture));
    }
    // Labels are not held here: none is found, and those offered are dropped.
    SDL_Surface* FindLabel(const std::string&, int&, int&) override { return nullptr; }
    void KeepLabel(const std::string&, const SDL_Surface&, int, int) override {}
};

// A start after the first copies what the first kept instead of rasterising
// it again, and keeps what it had to rasterise, whether in slices or whole.
TEST(AheadInSlices, KeptPicturesAreCopiedAndThoseRasterisedAreKept) {
    // Declared before the prerasteriser that gets its address, so it is destroyed after it.
    KeptInMemory store;
    const std::string coin = Art("coin"), bg = Art("env_bg_1");
    SDL_Surface* marked = SDL_CreateRGBSurfaceWithFormat(0, 70, 70, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(marked, nullptr, SDL_MapRGBA(marked->format, 255, 0, 0, 128));  // no rasteriser draws this
    // The store owns the surface from here on. The pointer stays good for the comparison below, as
    // nothing replaces this entry.
    store.pictures[KeptInMemory::Key(coin, 70, 70)] = marked;
    sdl::Prerasteriser ahead(false, 4);
    ahead.KeepIn(&store);
    ahead.Start({{coin, 70, 70}, {bg, 270, 480}, {coin, 35, 35}});
    Finish(ahead, false);
    sdl::Prerasteriser::Picture copied = ahead.Take(coin, 70, 70);
    EXPECT_TRUE(SamePixels(copied.surface, marked)) << "copied, not rasterised";
    SDL_FreeSurface(copied.surface);
    for (auto [file, w, h] : {std::tuple{bg, 270, 480}, {coin, 35, 35}}) {
        sdl::Prerasteriser::Picture made = ahead.Take(file, w, h);
        ASSERT_NE(made.surface, nullptr);
        // A key that was not kept yields a null from the map, which SamePixels counts as
        // different, so this also proves that Keep was called.
        EXPECT_TRUE(SamePixels(made.surface, store.pictures[KeptInMemory::Key(file, w, h)])) << file << " kept";
        SDL_FreeSurface(made.surface);
    }
    // The coin at 70 is absent because it was found in the store; the other two follow in the
    // order of the list.
    EXPECT_EQ(store.kept, (std::vector<std::string>{KeptInMemory::Key(bg, 270, 480), KeptInMemory::Key(coin, 35, 35)}));

    // Finished where it was wanted, halfway through its slices: kept too.
    ahead.Start({{bg, 1080, 1920}});
    // One step begins the picture and Take completes it. The copy must be in the store by the time
    // Take returns, as the next check looks for it there.
    ahead.Pump(0);
    sdl::Prerasteriser::Picture wanted = ahead.Take(bg, 1080, 1920);
    ASSERT_NE(wanted.surface, nullptr);
    EXPECT_TRUE(SamePixels(wanted.surface, store.pictures[KeptInMemory::Key(bg, 1080, 1920)]));
    SDL_FreeSurface(wanted.surface);
}

INSTANTIATE_TEST_SUITE_P(WorkerAndFrames, Ahead, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Worker" : "AFewAFrame"; });

// The game's art drawn from textures made ahead (and labels from fonts opened
// ahead) is the art drawn without.
TEST(AheadInTheRenderer, TheGamesArtLooksTheSameAndEachPictureIsMadeOnce) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument of setenv above is 0, so a video driver already chosen in the environment
    // is left alone.
    test::TestWorld w;
    SceneObject& cam = w.scene().Create("Camera");
    cam.localPosition = {540, 960, -10};
    cam.Add<Camera>().background = {0, 0, 0, 1};
    SceneObject& canvas = w.scene().Create("Canvas");
    canvas.Add<Canvas>();
    const char* names[] = {"general_view_0", "coin", "button_green", "arrow_left"};
    float y = 300;
    for (const char* name : names) {
        SceneObject& o = w.scene().Create(name, &canvas);
        const Sprite* s = content::LoadSprite(w.assets, name);
        o.localPosition = {540, y, 0};
        o.size = s->nativeSize;
        o.Add<Image>().sprite = s;
        y += 400;
    }
    SceneObject& label = w.scene().Create("Label", &canvas);
    label.localPosition = {540, 1700, 0};
    label.size = {800, 120};
    Text& text = label.Add<Text>();
    text.text = "CASH 1,234 <color=green>+56/s</color>";
    text.fontSize = 52;
    text.bold = true;
    text.outline = {0, 0, 0, 1};
    text.outlineWidth = 4;
    // Two outputs of one size: plain makes its pictures as it draws them, early has them made
    // beforehand.
    sdl::Offscreen plain(540, 960, 1080, 1920, &w.log), early(540, 960, 1080, 1920, &w.log);
    ASSERT_TRUE(plain.ok() && early.ok());
    std::vector<Sprite> drawn;
    for (const Sprite* s : SceneLayout(1080, 1920).PicturesDrawn(w.scene())) drawn.push_back(*s);
    // Makes sure the layout lists all four pictures, since one left out would have to be made at
    // the draw.
    ASSERT_EQ(drawn.size(), std::size(names));
    early.resources().Prerasterise(drawn);
    // The first entry matches the label's size, boldness and outline width; the second is a font
    // that this scene doesn't use.
    early.resources().WarmFonts({{52, true, 4}, {30, false, 0}});
    // The quiet frames move the work on, with a short sleep between them for work done on another
    // thread. The loop gives up after about 4 seconds, and the assertions below it then fail.
    for (int i = 0; i < 20000 && !(early.resources().prerasterised() && early.resources().fontsWarm()); ++i) {
        early.resources().QuietFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(early.resources().prerasterised());
    ASSERT_TRUE(early.resources().fontsWarm());
    plain.Draw(w.scene());
    early.Draw(w.scene());
    EXPECT_TRUE(SamePixels(plain.surface(), early.surface()));
    // Read after the draw: a 0 means that each picture was found ready, so the equal pixels do
    // come from the work done ahead.
    EXPECT_EQ(early.resources().madeAtDraw(), 0);
    EXPECT_EQ(early.resources().texturesAhead(), 0u) << "each one drawn";
    for (const char* name : names) {
        const Sprite* s = w.assets.Find<Sprite>(name);
        SDL_Texture* t = early.resources().Picture(*s);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(early.resources().Opaque(t), plain.resources().Opaque(plain.resources().Picture(*s))) << name;
        EXPECT_EQ(early.resources().Picture(*s), t) << "kept once made";
    }

    // A new scale makes them again at their new size.
    early.resources().SetPixelScale(0.25f);
    // Both outputs get the new scale, or the comparison at the end would set pictures of two sizes
    // against each other.
    plain.resources().SetPixelScale(0.25f);
    // The lists given earlier are remembered: no one calls Prerasterise or WarmFonts again, yet
    // the work is open once more and the loop below completes it.
    EXPECT_FALSE(early.resources().prerasterised());
    EXPECT_FALSE(early.resources().fontsWarm()) << "the fonts of the new size too";
    for (int i = 0; i < 20000 && !(early.resources().prerasterised() && early.resources().fontsWarm()); ++i) {
        early.resources().QuietFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    early.Draw(w.scene());
    plain.Draw(w.scene());
    EXPECT_TRUE(SamePixels(plain.surface(), early.surface()));
}

// The art is drawn for the logical screen: a larger window enlarges its
// pictures rather than holding them at its own size, while labels stay sharp.
TEST(PictureScale, PicturesStopAtOnePixelPerLogicalPixelAndLabelsFollowTheWindow) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    DebugLog log;
    AssetRegistry assets;
    const Sprite* coin = content::LoadSprite(assets, "coin");
    ASSERT_NE(coin, nullptr);
    Text text;
    text.text = "CASH 1,234";
    text.fontSize = 30;
    sdl::Offscreen out(216, 384, 108, 192, &log);  // twice the logical size
    ASSERT_TRUE(out.ok());
    sdl::Resources& res = out.resources();
    // Without a font there is no label height to compare, so the whole test is skipped, the
    // picture checks with it.
    if (!res.fontsFound()) GTEST_SKIP() << "no font";
    // Asks for the texture anew each time, so it sees the size that holds at the current scale.
    auto picture = [&] {
        int w = 0, h = 0;
        SDL_QueryTexture(res.Picture(*coin), nullptr, nullptr, &w, &h);
        return std::pair{w, h};
    };
    const auto native = std::pair{static_cast<int>(coin->nativeSize.x), static_cast<int>(coin->nativeSize.y)};
    // The scale here is 2, yet the texture has the native size: the enlarging is left to the copy.
    EXPECT_EQ(picture(), native);
    const int labelAt2 = res.Label(text, 100).h;
    const int made = res.madeAtDraw();

    res.SetPixelScale(3);
    EXPECT_EQ(picture(), native);
    EXPECT_EQ(res.madeAtDraw(), made) << "a large window resized keeps its pictures";
    // From scale 2 to 3 the height should grow by about half; asking for more than a quarter
    // leaves room for rounding. A label 40 high would come to about 60 and has to pass 50.
    EXPECT_GT(res.Label(text, 100).h, labelAt2 * 5 / 4) << "labels are drawn again at the new scale";

    res.SetPixelScale(0.5f);
    EXPECT_EQ(picture(), (std::pair{native.first / 2, native.second / 2})) << "a smaller window, smaller pictures";
    // From 2 to 0.5 the height falls to about a quarter, so staying under half leaves room for
    // rounding here too.
    EXPECT_LT(res.Label(text, 100).h, labelAt2 / 2);
}

// A world that changes state swaps its backgrounds: the ones no longer drawn
// go once the pictures pass their budget, while those in use stay.
TEST(PictureScale, PicturesLongUndrawnGoPastTheBudgetAndThoseInUseStay) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    DebugLog log;
    AssetRegistry assets;
    sdl::Offscreen out(270, 480, 1080, 1920, &log);  // a quarter: a background is half a megabyte
    ASSERT_TRUE(out.ok());
    sdl::Resources& res = out.resources();
    std::vector<const Sprite*> backgrounds;
    for (const char* area : {"tap_bg_", "env_bg_", "prod_bg_"})
        for (int state = 0; state < 3; ++state)
            backgrounds.push_back(content::LoadSprite(assets, area + std::to_string(state)));
    // Nine backgrounds of 270 x 480 x 4 = 518,400 bytes come to about 4.7 million, and all are
    // held at once because no frame has passed yet.
    for (const Sprite* s : backgrounds) ASSERT_NE(res.Picture(*s), nullptr);
    ASSERT_GT(res.pictureBytes(), res.pictureBudget()) << "the fixture passes the budget";
    const Sprite* shown = backgrounds.front();
    // Runs one round more than kKeepFrames. The shown background is asked for in each, so it stays
    // recently used while the other eight grow old.
    for (int i = 0; i <= sdl::Resources::kKeepFrames; ++i) {
        res.OrdinaryFrame();
        EXPECT_NE(res.Picture(*shown), nullptr);
    }
    res.OrdinaryFrame();
    EXPECT_LE(res.pictureBytes(), res.pictureBudget());
    // The count grows when a picture has to be made, so an unchanged count after the next request
    // means the texture was still there.
    const int made = res.madeAtDraw();
    res.Picture(*shown);
    EXPECT_EQ(res.madeAtDraw(), made) << "the one in use stayed";
    for (const Sprite* s : backgrounds) EXPECT_NE(res.Picture(*s), nullptr);
    EXPECT_GT(res.madeAtDraw(), made) << "the others went, and come back when drawn again";
}

// The game scene's first frame draws every picture prepared for it, and
// nothing else is prepared; what a scene never drew is freed a few frames on.
TEST(AheadInTheRenderer, TheGameScenesFirstFrameDrawsWhatWasPreparedAndNoMore) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    MemoryStore store;
    SceneNeeds needs = NeedsOfGame(store);
    ASSERT_FALSE(needs.pictures.empty());
    EXPECT_LT(needs.pictures.size(), content::AllSprites().size() / 2) << "the off-screen art is not prepared";
    // Adds a single picture that the first frames won't ask for, so that one texture is left over
    // to be freed later. Sprites are matched by file.
    for (const Sprite& s : content::AllSprites()) {
        auto same = [&](const Sprite& p) { return p.file == s.file; };
        if (std::none_of(needs.pictures.begin(), needs.pictures.end(), same)) {
            needs.pictures.push_back(s);  // one the game does not show at first
            break;
        }
    }
    HeadlessDriver driver(store, 1);
    content::RegisterScenes(driver.engine());
    driver.LoadScene("0");
    // Declared after the driver whose log it is given, so it is destroyed first.
    sdl::Offscreen out(270, 480, 1080, 1920, &driver.log());
    ASSERT_TRUE(out.ok());
    out.resources().Prerasterise(needs.pictures);
    for (int i = 0; i < 20000 && !out.resources().prerasterised(); ++i) {
        out.resources().QuietFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(out.resources().prerasterised());
    // Counted before the game scene loads, so the check below sees just what its own frames had to
    // make.
    const int atMenu = out.resources().madeAtDraw();
    driver.LoadScene("1");
    // As the window runs its frames: the press's step builds the scene, the
    // next step starts it (neither drawn); then each frame the step, the
    // resources' turn, the draw.
    auto frame = [&](bool draw) {
        // The step comes first, so the resources' turn and the draw both see the scene as it
        // stands after it.
        driver.Frame(1.0f / 60);
        out.resources().OrdinaryFrame();
        if (draw) out.Draw(driver.engine().scene());
    };
    // Counts as frame 0. The loop after it starts at 1, so kSceneNeedsFrames frames have run when
    // the counts are read, all but this one drawn.
    frame(false);
    for (int i = 1; i < kSceneNeedsFrames; ++i) frame(true);
    EXPECT_EQ(out.resources().madeAtDraw(), atMenu) << "nothing made as the first frames drew";
    EXPECT_EQ(out.resources().texturesAhead(), 1u) << "all but the extra one claimed";
    // Goes on from the same count, to kClaimFrames frames in all; by then a texture that no draw
    // has claimed must be gone.
    for (int i = kSceneNeedsFrames; i < sdl::Resources::kClaimFrames; ++i) frame(true);
    EXPECT_EQ(out.resources().texturesAhead(), 0u) << "the unclaimed one is freed";
    driver.engine().Shutdown();
}

}  // namespace
}  // namespace regrow
