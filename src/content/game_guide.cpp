// What keeps a new player from being lost: the words for a refused press or
// a tap that earned nothing, the first-run guide, the "?" page of every
// screen, and the bar's own legend. None of it is a control the rules know,
// and none of it covers one.
#include <iterator>
#include <string>
#include <utility>

#include "content/first_run_guide.h"
#include "content/game_scene.h"
#include "content/help_pages.h"
#include "content/oxygen_legend.h"
#include "content/oxygen_words.h"
#include "content/species.h"
#include "content/stuck_hints.h"
#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/number_format.h"
#include "economy/shop_events.h"
#include "environment/end_game.h"
#include "environment/environment_changer.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"
#include "plants/plant_system.h"
#include "tapping/screen_manager.h"
#include "tapping/tap_events.h"

namespace regrow::content {

namespace {

constexpr Color kWarning{1.0f, 0.55f, 0.45f, 1};
constexpr Color kGuideInk{1.0f, 0.93f, 0.55f, 1};

// A pointer that bobs over what it points at, hidden until needed.
SceneObject& Pointer(GameLayout& g, SceneObject* parent, const char* name) {
    SceneObject& p = g.kit.Picture(parent, name, "hint_pointer", {0, 0}).object();
    auto& bob = p.Add<Animator>();
    bob.states["Bob"] = Motion{0.9f, true, true, {1, 1}, {1, 1}, {0, 0}, {0, -22}};
    bob.Play("Bob");
    p.Hide();
    return p;
}

SceneObject& OpenMarker(GameLayout& g, SceneObject& tab) {
    SceneObject& m = g.kit.Picture(&tab, "OpenMarker", "open_badge", {75, 28}).object();
    Rimmed(g.kit.Label(&m, "Text", {0, 0}, {120, 44}, "OPEN", 28, palette::kWhite), 3).bold = true;
    m.Hide();
    return m;
}

void WireStuckHints(GameLayout& g) {
    SceneObject& menu = g.tap.propertyMenu.Get();
    SceneObject* shopTab = menu.FindChild("TitleShop");
    SceneObject* bagTab = menu.FindChild("TitleBag");
    if (!shopTab || !bagTab) return;
    auto& hints = menu.Add<StuckHints>();
    hints.shop = g.gameManager->Get<ShopEvents>();
    hints.bag = g.gameManager->Get<Inventory>();
    hints.screen = g.displayHolder->Get<ScreenManager>();
    hints.end = &g.environment.end.Get();
    hints.shopTab = shopTab;
    hints.bagTab = bagTab;
    hints.shopMarker = &OpenMarker(g, *shopTab);
    hints.bagMarker = &OpenMarker(g, *bagTab);
    hints.pointer = &Pointer(g, &menu, "StuckPointer");
    // Over the pile, above the menu's tabs: where the player is looking.
    Text& message = Rimmed(g.kit.Label(g.canvas, "StuckHint", {540, 960}, {1000, 110}, "", 46, kWarning), 5);
    message.bold = true;
    message.object().Hide();
    hints.message = &message;

    if (SceneObject* b = g.seeds.shopPage.Get().FindChild("ShopButton"))
        b->Get<Button>()->Bind(&hints, &StuckHints::ShopButtonPressed);
    if (SceneObject* b = g.seeds.bagPage.Get().FindChild("BagButton"))
        b->Get<Button>()->Bind(&hints, &StuckHints::BagButtonPressed);
}

void WireOxygenLegend(GameLayout& g) {
    SceneObject* oxygenManager = g.scene.FindPathAny("OxygenManager");
    auto* oxygen = oxygenManager ? oxygenManager->Get<OxygenAffect>() : nullptr;
    if (!oxygen || !oxygen->oxygenBar) return;
    SceneObject& bar = *oxygen->oxygenBar;
    auto& legend = bar.Add<OxygenLegend>();
    legend.oxygen = oxygen;
    // Inside the bar, either side of its percentage.
    legend.rate =
        &Rimmed(g.kit.Label(&bar, "RateOfFull", {-195, 0}, {310, 44}, "", 24, palette::kWhite, TextAlign::Left), 3);
    legend.rise =
        &Rimmed(g.kit.Label(&bar, "TreesRise", {195, 0}, {310, 44}, "", 24, palette::kBright, TextAlign::Right), 3);
    for (const Link<Image>& tree : g.seeds.trees) legend.trees.push_back(tree.Get().object().Get<PlantGrow>());

    // Under each seed's Oxygen Affect, what its grown tree does to the rate.
    const auto species = species::Ensure(g.assets);
    for (std::size_t k = 0; k < species::kCount; ++k) {
        SceneObject& card = g.seeds.speciesShops[k].Get();
        Text& rise = g.kit.Label(&card, "OxygenRise", {0, -88}, {236, 28},
                                 oxygen_words::Rise(oxygen_words::PerFrame(species[k], 1)), 17, palette::kInk);
        rise.object().Hide();  // shown with the card's other faces
    }

    // The rate panel of the other screens names its unit, as the tap screen's does.
    if (SceneObject* panel = oxygen->O2.get())
        g.kit.Label(panel, "O2Unit", {60, -48}, {280, 40}, "O2/sec", 28, palette::kInk);
}

void WireFirstRunGuide(GameLayout& g) {
    auto& guide = g.canvas->Add<FirstRunGuide>();
    guide.yieldTo = g.scene.FindPathAny("Canvas/StuckHint");
    guide.cash = g.gameManager->Get<CashSystem>();
    guide.taps = g.gameManager->Get<TapEvents>();
    guide.bag = g.gameManager->Get<Inventory>();
    guide.shop = g.gameManager->Get<ShopEvents>();
    guide.screen = g.displayHolder->Get<ScreenManager>();
    guide.environment = g.gameManager->Get<EnvironmentChanger>();
    guide.end = &g.environment.end.Get();
    for (const Link<Image>& tree : g.seeds.trees) {
        SceneObject& t = tree.Get().object();
        guide.trees.push_back(t.Get<PlantGrow>());
        guide.planted.push_back(&t);
    }
    if (SceneObject* system = g.scene.FindPathAny("PlantSystem"))
        if (auto* plants = system->Get<PlantSystem>()) guide.palette = plants->selectionPanel;

    // Words in the open sky of each screen: over the pile on the tap screen,
    // between the quests and the lore on the environment screen, under the
    // cash rows in the garden.
    Text& words = Rimmed(g.kit.Label(g.canvas, "GuideText", {540, 1240}, {960, 120}, "", 40, kGuideInk), 5);
    words.bold = true;
    words.object().Hide();
    guide.words = &words;
    guide.wordsAt = {Vec2{540, 1240}, Vec2{540, 1200}, Vec2{540, 1550}};
    guide.pointer = &Pointer(g, g.canvas, "GuidePointer");
    const Vec3 pile = g.tap.garbagePile.Get().localPosition;
    guide.pileAt = {GameLayout::kTapX + pile.x, GameLayout::kCentreY + pile.y + 10};
    if (SceneObject* arrow = g.scene.FindPathAny("Canvas/TapRightArrow"))
        guide.rightArrowAt = {arrow->localPosition.x, arrow->localPosition.y};
    const Vec3 slot = g.seeds.seedAreas[0].Get().localPosition;
    guide.freeSlotAt = {GameLayout::kTapX + slot.x, GameLayout::kCentreY + slot.y};  // seen through its camera
}

// The "?" page of each screen, in the order of the screens; "{}" stands for
// the one figure a page shows, worked out from the rules.
struct HelpText {
    const char* title;
    const char* body;
};
constexpr HelpText kHelpTexts[] = {
    {"TAP SCREEN",
     "Tap the garbage pile for cash. UPGRADES raise the cash for every tap and the cash that comes by "
     "itself each second.\n\n"
     "The bar over the pile is the indicator: every tap fills it, time drains it; about four taps a "
     "second hold it. Its stars say how much of the oxygen your trees make is kept: none without a "
     "star, 40% with one, 80% with two, all of it with three.\n\n"
     "Coins come out at 1251, 2501, 4001, 6001 and 10001 taps: press one for a prize that grows with "
     "your income.\n\n"
     "The SEED SHOP sells seeds, the SEED BAG holds them. Only one of them opens at a time, and while "
     "either is open taps earn nothing: close it with its X."},
    {"YOUR WORLD",
     "The box at the bottom shows the oxygen rate, in O2/sec. Grown trees raise it every second, and "
     "the bar at the top shows it against {} O2/sec, which fills the bar. At 20% the world turns Balanced, "
     "at 45% Standart, at 75% Productive: new pictures, music and words. A full bar wins the game.\n\n"
     "Quests come as the world improves: take one once your cash reaches its CASH NEEDED (it "
     "costs nothing) and its animals or plants join the world.\n\n"
     "Tap the trees and stones here for wood and stone, and the cabin to build it up. They are "
     "counted for the fun of it: nothing is bought with them."},
    {"GARDEN",
     "Press a free slot, then a seed, to plant it. A tree grows on a timer (Mushro 5 min, Sakura 15, "
     "Wisteria 30); once adult it raises the oxygen rate every second. A seed's Oxygen Affect is what "
     "its tree adds on every frame: a Mushro's 5 raises the rate by {} O2/sec each second.\n\n"
     "A green arrow over a tree: raise its level (a third more oxygen, then half as much again) or "
     "resow it with a better species.\n\n"
     "NEW SEED AREA opens three more slots."},
};

HelpPages::Page Filled(const HelpText& text, const std::string& figure) {
    std::string body = text.body;
    if (const auto at = body.find("{}"); at != std::string::npos) body.replace(at, 2, figure);
    return {text.title, std::move(body)};
}

void WireHelpPages(GameLayout& g) {
    auto& help = g.canvas->Add<HelpPages>();
    help.screen = g.displayHolder->Get<ScreenManager>();
    help.end = &g.environment.end.Get();
    // The top left corner, beside the bar: free on every screen.
    Button& open = g.kit.MakeButton(g.canvas, "HelpButton", "help_button", {75, 1860}, {}, {90, 90});
    Fingertip(open, {0, -12});  // its whole fingertip on the screen, below the top edge
    Text& mark = g.kit.Label(&open.object(), "Text", {0, 2}, {80, 80}, "?", 58, palette::kInk);
    mark.bold = true;
    open.Bind(&help, &HelpPages::Open);
    help.helpButton = &open.object();

    SceneObject& page = g.kit.Picture(g.canvas, "HelpPage", "panel", {540, 1000}, {980, 1500}).object();
    help.title = &g.kit.Label(&page, "Title", {0, 640}, {760, 90}, "", 54, palette::kInk);
    help.body = &g.kit.Label(&page, "Body", {0, -20}, {880, 1000}, "", 36, palette::kInk, TextAlign::Left);
    Button& guideSwitch = g.kit.MakeButton(&page, "GuideSwitch", "button_green", {0, -600}, "GUIDE: ON");
    guideSwitch.Bind(&help, &HelpPages::SwitchGuide);
    help.guideSwitch = guideSwitch.object().FindChild("Text")->Get<Text>();
    g.kit.MakeButton(&page, "Close", "close", {430, 690}, {}, {80, 80}).Bind(&help, &HelpPages::Close);
    page.Hide();
    help.page = &page;

    const auto species = species::Ensure(g.assets);
    const std::string figures[] = {"", ShortNumber(oxygen_words::FullRate(oxygen_words::kBarScale)),
                                   ShortNumber(oxygen_words::RiseEachSecond(species[0]->plantPower))};
    static_assert(std::size(kHelpTexts) == std::tuple_size_v<decltype(help.pages)>, "a page for each screen");
    for (std::size_t k = 0; k < help.pages.size(); ++k) help.pages[k] = Filled(kHelpTexts[k], figures[k]);
}

}  // namespace

void WireGuide(GameLayout& g) {
    WireStuckHints(g);
    WireOxygenLegend(g);
    WireFirstRunGuide(g);
    WireHelpPages(g);
}

}  // namespace regrow::content
