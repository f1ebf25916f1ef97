#include "content/game_scene.h"
#include "content/tap_effect_motion.h"
#include "economy/cash_system.h"
#include "economy/upgrade_system.h"
#include "platform/ui/ui.h"
#include "tapping/canvas_elements.h"
#include "tapping/screen_manager.h"
#include "tapping/tap_events.h"

namespace regrow::content {

namespace {

// Canvas rows of the tap screen, from the top down; the bottom fifth
// (y < 384) holds the property menu and the arrows, where touches do not
// count as taps.
constexpr float kCashY = 1810, kRateY = 1715, kPerTapY = 1640, kO2Y = 1560, kLoreY = 1380;
constexpr float kArrowY = 300, kArrowLeftX = 70, kArrowRightX = 1010;
constexpr Vec2 kMenuPos{540, 330}, kMenuSize{780, 620};

SceneObject& Arrow(GameLayout& g, const char* name, const char* sprite, float x, ScreenManager& sm,
                   void (ScreenManager::*change)()) {
    Button& b = g.kit.MakeButton(g.canvas, name, sprite, {x, kArrowY}, {}, {140, 140});
    b.Bind(&sm, change);
    Fingertip(b, {x < 540 ? 2.0f : -2.0f, 0});  // whole on the screen, off its edge
    return b.object();
}

// One upgrade row: the rate label on the left, the buy button with its price
// on the right.
void UpgradeRow(GameLayout& g, SceneObject& page, const char* name, float y, UpgradeSystem& up,
                void (UpgradeSystem::*buy)(), Ref<Text>& rateLabel, Ref<Text>& priceLabel) {
    SceneObject& row = g.kit.Group(&page, name, {0, y});
    // The rate's white figures need a dark backing on the cream panel.
    SceneObject& back = g.kit.Group(&row, "RateBack", {-170, 0});
    back.size = {380, 130};
    back.Add<Image>().color = Color{0.10f, 0.11f, 0.13f, 0.88f};
    rateLabel = &g.kit.Label(&row, "Rate", {-170, 0}, {400, 150}, "", 38, palette::kWhite);
    Button& button = g.kit.MakeButton(&row, "Buy", "button_green", {200, 0}, {}, {300, 110});
    button.Bind(&up, buy);
    priceLabel = &Rimmed(g.kit.Label(&button.object(), "Price", {0, 0}, {280, 100}, "", 44, palette::kWhite), 4);
}

}  // namespace

void BuildTapAndEconomy(GameLayout& g) {
    Scene& s = g.scene;

    // --- the world's tap area: background and the garbage pile ---
    g.tap.background.Set(g.kit.Picture(g.tapArea, "TapBackground", "tap_bg_0", {0, 0}, {1080, 1920}).object());

    SceneObject& pile = s.Create("GarbagePile", g.tapArea);
    pile.localPosition = {0, -80, 0};
    pile.size = {700, 500};
    pile.Add<SpriteRenderer>().sprite = g.kit.Pic("garbage_front_0");
    auto& squash = pile.Add<Animator>();
    squash.whileTrue["scaleDown"] = Motion{0.1f, false, false, {1, 1}, {1.08f, 0.9f}};
    g.tap.garbagePile.Set(pile);

    // --- ledger labels at the top of the screen ---
    auto& cash = g.gameManager->Add<CashSystem>();
    Text& cashLabel =
        Rimmed(g.kit.Label(g.canvas, "CashText", {540, kCashY}, {1000, 140}, "0.00", 110, palette::kWhite), 7);
    cashLabel.bold = true;
    cash.cashText = &cashLabel;
    cash.sumText = &Rimmed(g.kit.Label(g.canvas, "SumText", {410, kRateY}, {60, 70}, "+", 52, palette::kBright));
    cash.pSecondText =
        &Rimmed(g.kit.Label(g.canvas, "PerSecondText", {540, kRateY}, {220, 70}, "", 52, palette::kBright));
    Rimmed(g.kit.Label(g.canvas, "PerSecondUnit", {690, kRateY}, {120, 70}, "/ sec", 40, palette::kWhite));

    // The per-tap label is also the template of the floating "+" label.
    Text& perTap = Rimmed(g.kit.Label(g.canvas, "TapCountText", {540, kPerTapY}, {400, 70}, "+1", 56, palette::kSun));

    SceneObject& o2 = g.kit.Picture(g.canvas, "O2Viewer", "o2_panel", {230, kO2Y}).object();
    g.tap.o2Viewer.Set(o2);

    Text& lore = Rimmed(g.kit.Label(g.canvas, "LoreText", {540, kLoreY}, {960, 520}, "", 44, palette::kWhite));
    lore.object().Hide();
    g.tap.loreText.Set(lore);

    // --- property menu with the upgrades page ---
    SceneObject& menu = g.kit.Picture(g.canvas, "PropertyMenu", "panel", kMenuPos, kMenuSize).object();
    g.tap.propertyMenu.Set(menu);
    SceneObject& upgradesPage = g.kit.Group(&menu, "Upgrades", {0, 0});
    g.tap.upgradesPage.Set(upgradesPage);
    auto& up = g.gameManager->Add<UpgradeSystem>();
    UpgradeRow(g, upgradesPage, "PerTap", 80, up, &UpgradeSystem::UpgradePerClickCash, cash.cashPerTapText,
               up.PerClickCashText);
    UpgradeRow(g, upgradesPage, "PerSecond", -120, up, &UpgradeSystem::UpgradePerSecondCash, cash.cashPerSecondText,
               up.PerSecondCashText);

    // --- tap effects: a hidden template and the holder that animates copies ---
    SceneObject& effect = g.kit.Picture(g.canvas, "TapEffect", "tap_effect", {540, 960}).object();
    effect.Hide();
    SceneObject& holder = g.kit.Group(g.canvas, "TapEffects");
    holder.Add<TapEffectMotion>();
    g.tap.tapEffectHolder.Set(holder);

    // --- screens ---
    auto& sm = g.displayHolder->Add<ScreenManager>();
    sm.propertyMenu = &menu;
    sm.loreText = &lore;
    sm.environmentArea = g.environmentArea;
    sm.productiveArea = g.productiveArea;
    // Environment lies left of the tap area, productive right.
    sm.tapLeftButton = &Arrow(g, "TapLeftArrow", "arrow_left", kArrowLeftX, sm, &ScreenManager::ChangeToEnvironment);
    sm.tapRightButton = &Arrow(g, "TapRightArrow", "arrow_right", kArrowRightX, sm, &ScreenManager::ChangeToProductive);
    SceneObject& envArrow = Arrow(g, "EnvironmentArrow", "arrow_right", kArrowRightX, sm, &ScreenManager::ChangeToTap);
    SceneObject& prodArrow = Arrow(g, "ProductiveArrow", "arrow_left", kArrowLeftX, sm, &ScreenManager::ChangeToTap);
    envArrow.Hide();
    prodArrow.Hide();
    sm.envButton = &envArrow;
    sm.prodButton = &prodArrow;
    s.Create("CanvasElements", g.displayHolder).Add<CanvasElements>().o2Viewer = &o2;

    // --- touch handling ---
    auto& tap = g.gameManager->Add<TapEvents>();
    tap.tapEffect = &effect;
    tap.tapEffectHolder = &holder;
    tap.tapCountText = &perTap;
    tap.pileOfGarbage = &pile;
}

}  // namespace regrow::content
