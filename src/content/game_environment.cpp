#include <string>
#include <vector>

#include "content/game_scene.h"
#include "content/contrast_rim.h"
#include "content/env_lore.h"
#include "content/viewer_caption.h"
#include "environment/art_work_manager.h"
#include "environment/end_game.h"
#include "environment/environment_changer.h"
#include "environment/lore.h"
#include "environment/oxygen_affect.h"
#include "environment/oxygen_indicator.h"
#include "environment/oxygen_viewer.h"
#include "environment/timer.h"
#include "environment/zone_modify.h"
#include "platform/audio/audio.h"

namespace regrow::content {

namespace {

constexpr const char* kThemes[] = {"Unproductive", "Balanced", "Standart", "Productive"};

// What the environment part's builders hand each other while it is built.
struct EnvironmentParts {
    SceneObject* oxygenManager = nullptr;
    SceneObject* barFill = nullptr;
};

std::vector<const Sprite*> Pics(GameLayout& g, const std::string& stem, int n) {
    std::vector<const Sprite*> out;
    for (int i = 0; i < n; ++i) out.push_back(g.kit.Pic(stem + std::to_string(i)));
    return out;
}

// The environment and productive areas carry their own backgrounds (drawn
// beneath everything in them).
SceneObject& AreaBackground(GameLayout& g, SceneObject& area, const char* sprite) {
    area.Add<Image>().sprite = g.kit.Pic(sprite);
    return area;
}

// A frame along the bottom of a screen area, behind the screen's buttons.
SceneObject& Panel(GameLayout& g, SceneObject* area, const char* name, const char* sprite) {
    return g.kit.Picture(area, name, sprite, {0, -760}).object();
}

void CollectButtons(SceneObject& root, std::vector<ObjectRef>& out) {
    if (root.Get<Button>()) out.emplace_back(&root);
    for (SceneObject* child : root.children()) CollectButtons(*child, out);
}

void BuildOxygenBar(GameLayout& g, EnvironmentParts& p) {
    // Along the top edge, above the cash rows, on every screen.
    SceneObject& bar = g.kit.Group(g.canvas, "OxygenBar", {540, 1890});
    bar.size = {720, 48};
    g.kit.Picture(&bar, "BackImage", "bar_back", {0, 0}, {720, 48});
    Image& fill = g.kit.Picture(&bar, "FrontImage", "bar_front", {0, 0}, {720, 48});
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0);
    Text& percent = Rimmed(
        g.kit.Label(&bar, "OxygenLevelText", {0, 0}, {720, 48}, "0%", 34, palette::kWhite, TextAlign::Center), 4);
    percent.bold = true;
    p.barFill = &fill.object();

    // The rate panel: bottom centre of the environment and productive screens,
    // between their arrows.
    SceneObject& o2 = g.kit.Picture(g.canvas, "O2", "o2_panel", {540, 250}).object();
    Text& rate = g.kit.Label(&o2, "O2Text", {60, 0}, {280, 110}, "0.00", 48, palette::kInk);
    rate.shrinkToFit = true;

    p.oxygenManager = &g.scene.Create("OxygenManager");
    auto& oxygen = p.oxygenManager->Add<OxygenAffect>();
    oxygen.oxygenBar = &bar;
    oxygen.O2 = &o2;
    oxygen.oxygenLevelText = &percent;
    oxygen.o2 = &rate;
    oxygen.oxygenAffect = 0.1f;  // a breath before the first tree grows
}

void BuildIndicator(GameLayout& g, EnvironmentParts& p) {
    // On the tap screen, where the taps that feed it are counted: below the
    // oxygen viewer, above the pile.
    SceneObject& group = g.kit.Group(g.tapArea, "OxygenIndicatorBar", {0, 480});
    group.size = {600, 40};
    g.kit.Picture(&group, "IndicatorBack", "indicator_back", {0, 0});
    Image& fill = g.kit.Picture(&group, "IndicatorFront", "indicator_front", {0, 0});
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0.5f);
    // Its band's colour stays; the rim lets it read on a white cloud too.
    Text& arrows = Rimmed(g.kit.Label(&group, "IndicatorText", {370, 0}, {150, 70}, " >> ", 56, palette::kWhite), 6);
    arrows.bold = true;
    arrows.object().Add<ContrastRim>();

    auto& indicator = p.oxygenManager->Add<OxygenIndicator>();
    indicator.oxygenIndicator = &fill.object();
    indicator.indicatorText = &arrows;
    for (int n = 1; n <= 3; ++n) {
        SceneObject& stars = g.kit.Group(&group, "Stars" + std::to_string(n), {0, -65});
        for (int i = 0; i < n; ++i) {
            const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * 90;
            g.kit.Picture(&stars, "Star", "star", {x, 0});
        }
        stars.Hide();
        indicator.stars.push_back(&stars);
    }
    g.environment.indicator.Set(group);
}

void BuildEnvironmentState(GameLayout& g, EnvironmentParts& p) {
    SceneObject& gm = *g.gameManager;
    gm.Add<AudioSource>();  // the changer's own source, for ChangeAudio
    auto& env = gm.Add<EnvironmentChanger>();

    // The general view: a band across the environment screen, under the lore.
    env.generalView = &g.kit.Picture(g.environmentArea, "GeneralView", "general_view_0", {0, -100}).object();
    env.SetArtwork(Pics(g, "general_view_", 4));
    env.oxygenBar = p.barFill;
    env.soundNames.assign(std::begin(kThemes), std::end(kThemes));
    for (const char* t : kThemes) env.musics.push_back(ThemeMusics{t, g.assets.Find<AudioClip>(t)});

    SceneObject& holder = g.scene.Create("EnvironmentArt");
    auto& art = holder.Add<ArtWorkManager>();
    art.tapAreaSprites = Pics(g, "tap_bg_", 3);
    art.productiveAreaSprites = Pics(g, "prod_bg_", 3);
    art.environmentAreaSprites = Pics(g, "env_bg_", 3);
    g.environment.art.Set(art);

    auto& zones = holder.Add<ZoneModify>();
    // Pictures by index: 0 unproductive, 1 balanced, 2 productive, 3 standart.
    zones.TapSprites = Pics(g, "panel_tap_", 4);
    zones.ProSprites = Pics(g, "panel_prod_", 4);
    zones.EnvSprites = Pics(g, "panel_env_", 4);
    g.environment.zones.Set(zones);

    auto& lore = holder.Add<Lore>();
    lore.lore = &EnvironmentLore(g.assets);
    g.environment.lore.Set(lore);
}

void BuildGameEnd(GameLayout& g) {
    SceneObject& gm = *g.gameManager;
    auto& end = gm.Add<EndGame>();
    g.environment.end.Set(end);

    // The summary: big and centred over everything; the way home sits on it.
    SceneObject& summary = g.kit.Picture(g.canvas, "TimerText", "panel", {540, 960}, {960, 900}).object();
    auto& text = summary.Add<Text>();
    text.fontSize = 60;
    text.bold = true;
    text.color = palette::kInk;
    text.align = TextAlign::Center;
    // The panel's band says what the figures below are.
    g.kit.Label(&summary, "Heading", {0, 375}, {800, 110}, "WORLD RESTORED", 64, palette::kInk).bold = true;
    g.kit.MakeButton(&summary, "HomeButton", "button_green", {0, -330}, "MENU").Bind(&end, &EndGame::ReturnHome);
    summary.Hide();
    g.environment.summary.Set(summary);

    auto& timer = gm.Add<Timer>();
    timer.timerText = &text;
}

}  // namespace

void BuildEnvironment(GameLayout& g) {
    EnvironmentParts p;
    BuildOxygenBar(g, p);
    BuildIndicator(g, p);
    BuildEnvironmentState(g, p);
    BuildGameEnd(g);
}

void WireEnvironment(GameLayout& g) {
    GameLayout::Environment& e = g.environment;

    // Screen pictures: the tap part's background; the other two areas show their own.
    ArtWorkManager& art = e.art.Get();
    art.tapArea = &g.tap.background.Get();
    art.productiveArea = &AreaBackground(g, *g.productiveArea, "prod_bg_0");
    art.environmentArea = &AreaBackground(g, *g.environmentArea, "env_bg_0");
    e.zones.Get().panels = {&Panel(g, g.tapArea, "TapPanel", "panel_tap_0"),
                            &Panel(g, g.productiveArea, "ProductivePanel", "panel_prod_0"),
                            &Panel(g, g.environmentArea, "EnvironmentPanel", "panel_env_0")};

    e.lore.Get().loreText = &g.tap.loreText.Get();

    // The viewer is the tap part's picture, which gets its label and its warning pulse here.
    SceneObject& viewer = g.tap.o2Viewer.Get();
    auto& label = viewer.Add<Text>();
    label.fontSize = 40;
    label.color = palette::kInk;
    label.align = TextAlign::Right;
    label.insetLeft = 135;     // clear of the bubbles on the panel's left
    label.insetRight = 30;     // and of its rounded end
    label.shrinkToFit = true;  // a long rate stays in its box
    auto& anim = viewer.Add<Animator>();
    anim.whileTrue["danger"] = Motion{0.4f, true, true, {1, 1}, {1.15f, 1.15f}, {}, {}, 1, 0.6f};
    auto& view = viewer.Add<OxygenViewer>();
    view.oxygenViewer = &label;
    view.anim = &anim;
    auto& caption = viewer.Add<ViewerCaption>();
    caption.viewer = &view;
    if (SceneObject* oxygen = g.scene.FindPathAny("OxygenManager"))
        caption.figure = oxygen->Get<OxygenAffect>()->o2.get();

    // What the end puts away: the tap screen's play objects, and every button
    // of the property menu (upgrades, shop, bag), whoever put it there.
    EndGame& end = e.end.Get();
    end.objectsWillBeDestroyed.push_back(&e.indicator.Get());
    end.objectsWillBeDestroyed.push_back(&g.tap.garbagePile.Get());
    end.objectsWillBeDestroyed.push_back(&g.tap.tapEffectHolder.Get());
    CollectButtons(g.tap.propertyMenu.Get(), end.buttons);

    // Drawn last in the canvas, so the summary covers every part's UI.
    SceneObject& summary = e.summary.Get();
    summary.SetParent(nullptr);
    summary.SetParent(g.canvas);
}

}  // namespace regrow::content
