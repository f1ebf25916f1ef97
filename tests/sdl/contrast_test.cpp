// How well every label over the world reads, measured from the pixels: each
// label is drawn, then hidden, and its letters are compared with what lies
// right around them (an outline, a plate, or the picture itself). The tap,
// environment and productive screens are drawn in each state of the world.
// REGROW_CONTRAST_REPORT=1 prints every figure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "environment/environment_changer.h"
#include "environment/oxygen_affect.h"
#include "environment/oxygen_indicator.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui.h"
#include "quests/reward_upgrades.h"
#include "support/drawn_game.h"
#include "support/sdl_test_support.h"
#include "tapping/screen_manager.h"

namespace regrow {
namespace {

double Linear(Uint8 c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(SDL_Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Pixels {
    int w = 0, h = 0;
    std::vector<SDL_Color> px;
    SDL_Color at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

Pixels Grab(const sdl::Offscreen& out) {
    Pixels p;
    p.w = out.surface()->w;
    p.h = out.surface()->h;
    p.px.reserve(static_cast<std::size_t>(p.w * p.h));
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.px.push_back(out.Pixel(x, y));
    return p;
}

bool Near(SDL_Color a, SDL_Color b, int slack) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

struct Measured {
    double ratio = 0;  // the weakest tenth of the letters against the worst tenth around them
    int letters = 0;   // pixels of the letters found
};

// `with` is the screen as drawn; `marked` the same screen with the label's
// letters in a colour of their own, which finds them wherever they show.
Measured Contrast(const Pixels& with, const Pixels& marked, SDL_Color mark) {
    const int w = with.w, h = with.h;
    std::vector<char> letter(static_cast<std::size_t>(w * h), 0);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Near(marked.at(x, y), mark, 40)) {
                letter[static_cast<std::size_t>(y * w + x)] = 1;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    Measured m;
    std::vector<double> inkL, aroundL;
    auto isLetter = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && letter[static_cast<std::size_t>(y * w + x)];
    };
    // Around: two to three pixels off the letters, past their soft edge.
    for (int y = std::max(0, minY - 3); y <= std::min(h - 1, maxY + 3); ++y)
        for (int x = std::max(0, minX - 3); x <= std::min(w - 1, maxX + 3); ++x) {
            if (isLetter(x, y)) {
                ++m.letters;
                inkL.push_back(Luminance(with.at(x, y)));
                continue;
            }
            int nearest = 9;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (isLetter(x + dx, y + dy)) nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
            if (nearest >= 2 && nearest <= 3) aroundL.push_back(Luminance(with.at(x, y)));
        }
    if (inkL.empty() || aroundL.empty()) return m;
    std::sort(inkL.begin(), inkL.end());
    std::sort(aroundL.begin(), aroundL.end());
    // The tenth of the letters and the tenth of the surround closest to each
    // other decide: a label in two colours is as readable as its weaker one.
    const bool light = inkL[inkL.size() / 2] > aroundL[aroundL.size() / 2];
    const double ink = light ? inkL[inkL.size() / 10] : inkL[inkL.size() * 9 / 10];
    const double around = light ? aroundL[aroundL.size() * 9 / 10] : aroundL[aroundL.size() / 10];
    m.ratio = Ratio(ink, around);
    return m;
}

// Measured at the logical screen's own size.
struct World : test::DrawnGame {
    World() : DrawnGame(1080, 1920) {}
};

// The labels a player reads over the world, by screen.
const std::map<std::string, std::vector<std::string>> kLabels = {
    {"tap",
     {"Canvas/CashText", "Canvas/SumText", "Canvas/PerSecondText", "Canvas/PerSecondUnit", "Canvas/TapCountText",
      "Canvas/OxygenBar/OxygenLevelText", "Canvas/PropertyMenu/Upgrades/PerTap/Rate",
      "Canvas/PropertyMenu/Upgrades/PerTap/Buy/Price", "Canvas/PropertyMenu/Upgrades/PerSecond/Rate",
      "Canvas/PropertyMenu/Upgrades/PerSecond/Buy/Price", "TapArea/OxygenIndicatorBar/IndicatorText",
      "Canvas/PropertyMenu/PageTitle"}},
    // "?": only while it is shown (a quest's card is offered in some states).
    {"environment",
     {"Canvas/CashText", "Canvas/LoreText", "Canvas/OxygenBar/OxygenLevelText", "?EnvironmentArea/OfferBird/Prize",
      "?EnvironmentArea/OfferBird/Caption", "?EnvironmentArea/OfferBird/Title", "?EnvironmentArea/OfferDeer/Prize",
      "?EnvironmentArea/OfferGrass/Prize", "?EnvironmentArea/ResourceStats/WoodText",
      "?EnvironmentArea/ResourceStats/StoneText"}},
    {"shop",
     {"Canvas/ShopCards/SpeciesShop0/Buy/Price", "Canvas/ShopCards/SpeciesShop1/Buy/Price",
      "Canvas/ShopCards/SpeciesShop2/Buy/Price"}},
    {"productive",
     {"Canvas/CashText", "ProductiveArea/SeedAreaCount", "ProductiveArea/UnlockSeedArea/Price",
      "Canvas/OxygenBar/OxygenLevelText"}},
    // A seed pressed on the palette with none in the bag.
    {"message", {"Canvas/NoSeedMessage", "Canvas/SeedPalette/Count0"}},
};

// Each label's letters against what lies around them, on the screen as drawn.
// "?" before a path: measured only while it is shown.
void MeasureLabels(sdl::Offscreen& out, Scene& scene, const std::vector<std::string>& labels,
                   const std::string& where) {
    const bool report = std::getenv("REGROW_CONTRAST_REPORT") != nullptr;
    out.Draw(scene);
    const Pixels with = Grab(out);
    for (std::string path : labels) {
        const bool optional = path.front() == '?';
        if (optional) path.erase(0, 1);
        SceneObject* o = scene.FindPath(path);
        if (optional && !o) continue;
        ASSERT_NE(o, nullptr) << path << ", " << where;
        auto* live = o->Get<Text>();
        ASSERT_NE(live, nullptr) << path;
        const Text kept = *live;
        live->text = StripRichText(kept.text);
        live->color = {1, 0, 1, 1};
        out.Draw(scene);
        *live = kept;
        const Measured m = Contrast(with, Grab(out), SDL_Color{255, 0, 255, 255});
        if (report) std::printf("%-26s %-46s %5.2f:1  (%d px)\n", where.c_str(), path.c_str(), m.ratio, m.letters);
        EXPECT_GT(m.letters, 20) << path << " is drawn, " << where;
        EXPECT_GE(m.ratio, 4.5) << path << ", " << where;
    }
}

TEST(LabelContrast, EveryLabelOverTheWorldReadsInEveryStateOfTheWorld) {
    World w;
    ASSERT_TRUE(w.out.ok());
    const char* states[] = {"Unproductive", "Balanced", "Standart", "Productive"};
    const float fills[] = {0.1f, 0.3f, 0.6f, 0.85f};
    for (int s = 0; s < 4; ++s) {
        w.scene().FindSingle<OxygenAffect>()->oxygenAffect = fills[s] / 7.5e-8f;
        w.Frames(5);
        ASSERT_EQ(static_cast<int>(w.scene().FindSingle<EnvironmentChanger>()->environment), s);
        for (const auto& [screen, labels] : kLabels) {
            auto* sm = w.scene().FindSingle<ScreenManager>();
            if (screen == "tap") sm->ChangeToTap();
            if (screen == "environment") sm->ChangeToEnvironment();
            if (screen == "productive") sm->ChangeToProductive();
            if (screen == "message") {
                sm->ChangeToProductive();
                w.Frames(3);
                EXPECT_TRUE(w.driver.Press("ProductiveArea/SeedAreas/SeedArea0"));
                w.Frames(2);
                EXPECT_TRUE(w.driver.Press("Canvas/SeedPalette/Mushro"));
            }
            if (screen == "shop") {
                sm->ChangeToTap();
                w.Frames(3);
                EXPECT_TRUE(w.driver.Press("Canvas/PropertyMenu/TitleShop"));
                w.Frames(2);
                EXPECT_TRUE(w.driver.Press("Canvas/PropertyMenu/ShopPage/ShopButton"));
            }
            w.Frames(3);
            w.out.Draw(w.scene());
            if (const char* dir = std::getenv("REGROW_SCREENSHOT_DIR"))
                w.out.SavePng(std::string(dir) + "/contrast_" + screen + "_" + states[s] + ".png");
            MeasureLabels(w.out, w.scene(), labels, std::string(states[s]) + " " + screen);
            if (screen == "message") {
                EXPECT_TRUE(w.driver.Press("Canvas/SeedPalette/Close"));
                w.Frames(200);  // the message is gone
            }
            if (screen == "shop") {  // closed again, and back on the upgrades page
                EXPECT_TRUE(w.driver.Press("Canvas/PropertyMenu/ShopPage/ShopButton"));
                w.Frames(2);
                EXPECT_TRUE(w.driver.Press("Canvas/PropertyMenu/TitleUpgrades"));
                w.Frames(2);
            }
        }
    }
}

TEST(LabelContrast, EveryLabelOfTheMenusReads) {
    World w;
    // A world begun from the menu and stored: the menu offers CONTINUE and NEW GAME asks first.
    w.driver.LoadScene("Menu");
    w.Frames(5);
    ASSERT_TRUE(w.driver.Press("Canvas/MainMenu/NewGame"));
    w.Frames(2);
    ASSERT_TRUE(w.driver.Press("Canvas/ConfirmNewGame/Erase"));
    w.Frames(10);
    w.driver.LoadScene("Menu");
    w.Frames(5);
    ASSERT_TRUE(w.out.ok());
    MeasureLabels(w.out, w.scene(),
                  {"Canvas/MainMenu/Title", "Canvas/MainMenu/Continue/Text", "Canvas/MainMenu/NewGame/Text",
                   "Canvas/MainMenu/Credits/Text"},
                  "menu");
    ASSERT_TRUE(w.driver.Press("Canvas/MainMenu/Credits"));
    w.Frames(2);
    MeasureLabels(w.out, w.scene(),
                  {"Canvas/CreditsMenu/Heading", "Canvas/CreditsMenu/Names", "Canvas/CreditsMenu/Back/Text"},
                  "credits");
    ASSERT_TRUE(w.driver.Press("Canvas/CreditsMenu/Back"));
    w.Frames(2);
    ASSERT_TRUE(w.driver.Press("Canvas/MainMenu/NewGame"));
    w.Frames(2);
    MeasureLabels(w.out, w.scene(),
                  {"Canvas/ConfirmNewGame/Heading", "Canvas/ConfirmNewGame/Question", "Canvas/ConfirmNewGame/Detail",
                   "Canvas/ConfirmNewGame/Erase/Text", "Canvas/ConfirmNewGame/Keep/Text"},
                  "confirm");
}

TEST(LabelContrast, TheIndicatorsArrowsReadInEveryBandsColour) {
    World w;
    auto* indicator = w.scene().FindSingle<OxygenIndicator>();
    for (float level : {0.1f, 0.3f, 0.5f, 0.7f, 0.95f}) {
        indicator->oxygenIndicatorLevel = level;
        w.Frames(1);
        MeasureLabels(w.out, w.scene(), {"TapArea/OxygenIndicatorBar/IndicatorText"},
                      "indicator at " + std::to_string(level).substr(0, 4));
    }
}

TEST(LabelContrast, TheEndSummaryReads) {
    World w;
    w.scene().FindSingle<OxygenAffect>()->oxygenAffect = 1.0f / 7.5e-8f;
    w.Frames(400);  // the summary shows five seconds on
    MeasureLabels(w.out, w.scene(),
                  {"Canvas/TimerText", "Canvas/TimerText/Heading", "Canvas/TimerText/HomeButton/Text"}, "end");
}

TEST(LabelContrast, TheLoreNeverRunsAcrossAQuestScene) {
    World w;
    auto* quests = w.scene().FindSingle<RewardUpgrades>();
    quests->bird = quests->deer = quests->grass = quests->flower = quests->animal = true;
    w.scene().FindSingle<ScreenManager>()->ChangeToEnvironment();
    const float fills[] = {0.1f, 0.3f, 0.6f, 0.85f};
    for (float fill : fills) {
        w.scene().FindSingle<OxygenAffect>()->oxygenAffect = fill / 7.5e-8f;
        w.Frames(5);
        Text* lore = w.scene().FindPath("Canvas/LoreText")->Get<Text>();
        const Text kept = *lore;
        lore->color = {1, 0, 1, 1};
        lore->outlineWidth = 0;
        w.out.Draw(w.scene());
        *lore = kept;
        const Pixels marked = Grab(w.out);
        int top = marked.h, bottom = -1;
        for (int y = 0; y < marked.h; ++y)
            for (int x = 0; x < marked.w; ++x)
                if (Near(marked.at(x, y), {255, 0, 255, 255}, 40)) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GE(bottom, top) << "the lore is drawn";
        for (const auto& item : w.out.sceneRenderer().Layout(w.scene(), nullptr)) {
            const std::string& name = item.object->name;
            if (name.size() < 6 || name.compare(name.size() - 6, 6, "Reward") != 0) continue;
            // Screen rows of the scene's picture, from the top.
            const float sceneTop = 1920 - (item.at.centre.y + std::abs(item.size.y) / 2);
            const float sceneBottom = 1920 - (item.at.centre.y - std::abs(item.size.y) / 2);
            EXPECT_TRUE(sceneBottom < top || sceneTop > bottom) << name << " rows " << sceneTop << ".." << sceneBottom
                                                                << " against the lore's " << top << ".." << bottom;
        }
    }
}

}  // namespace
}  // namespace regrow
