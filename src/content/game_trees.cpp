#include <iterator>
#include <string>
#include <string_view>

#include "content/game_scene.h"
#include "content/species.h"
#include "content/time_left.h"
#include "content/trees_panel.h"
#include "plants/load_plant.h"
#include "plants/plant_grow.h"
#include "plants/replant_system.h"
#include "plants/resow_system.h"
#include "plants/restore_plants.h"
#include "plants/tree_upgrades.h"
#include "plants/update_tree.h"
#include "platform/ui/ui.h"

namespace regrow::content {

namespace {

// Where things sit, relative to their parent's centre. A tree object is the
// planted seed; its stage pictures stand on it.
constexpr Vec2 kStagePos{0, 90};
constexpr float kStageScale = 0.8f;
// The bar lies in the soil under its tree, the time left under the bar; the
// upgrade arrow stands over the tree's crown, never between two trees.
constexpr Vec2 kBarPos{0, -28}, kBarSize{160, 22};
constexpr Vec2 kTimeLeftPos{0, -36}, kTimeLeftSize{200, 44};
constexpr Vec2 kButtonPos{0, 232}, kButtonSize{80, 80};
constexpr float kTreeMenuX = 540, kLevelHalfY = 1290, kResowHalfY = 700;
constexpr Vec2 kHalfSize{900, 560};
constexpr float kChoiceSpacing = 400;

// Each species after the first as the resow rule and the tree menu name it:
// its price label, its species object, and the menu's choice.
struct ResowTarget {
    Ref<Text> ResowSystem::*price;
    ObjectRef ResowSystem::*species;
    ObjectRef TreeMenu::*choice;
};
constexpr ResowTarget kResowTargets[] = {
    {&ResowSystem::sakura, &ResowSystem::Sakura, &TreeMenu::sakuraChoice},
    {&ResowSystem::wisteria, &ResowSystem::Wisteria, &TreeMenu::wisteriaChoice},
};
static_assert(std::size(kResowTargets) == species::kCount - 1, "a resow choice for every species after the first");

// The parts name "GrowTimeEvent" as the tree's first child: put it there
// even when the tree object came with children of its own.
void MakeFirstChild(SceneObject& tree, SceneObject& child) {
    std::vector<SceneObject*> before;
    for (SceneObject* c : tree.children()) {
        if (c == &child) break;
        before.push_back(c);
    }
    for (SceneObject* c : before) {
        c->SetParent(nullptr);
        c->SetParent(&tree);
    }
}

// The stage pictures are drawn a little smaller than their native size so
// that grown trees in neighbouring slots do not overlap.
SceneObject& Stage(GameLayout& g, SceneObject& tree, const char* name) {
    SceneObject& o = g.kit.Group(&tree, name, kStagePos);
    o.localScale = {kStageScale, kStageScale, 1};
    o.Add<Image>();
    return o;
}

// One half of the tree menu: a panel with a title, hidden until opened.
SceneObject& MenuHalf(GameLayout& g, SceneObject& menu, const char* name, float y, const char* title) {
    SceneObject& half = g.kit.Picture(&menu, name, "panel", {kTreeMenuX, y}, kHalfSize).object();
    g.kit.Label(&half, "Title", {0, kHalfSize.y / 2 - 50}, {700, 80}, title, 54, palette::kInk);
    half.Hide();
    return half;
}

// A choice in a menu half: its picture is the button; the price sits under
// it, and under the price the oxygen the tree makes after it.
Button& Choice(GameLayout& g, SceneObject& half, const char* name, std::string_view sprite, float x,
               Ref<Text>& priceLabel, Ref<Text>& afterLabel) {
    Button& item = g.kit.MakeButton(&half, name, sprite, {x, -10}, {}, {180, 225});
    SceneObject& tag = g.kit.Picture(&item.object(), "PriceTag", "small_button", {0, -160}, {220, 90}).object();
    priceLabel = &Rimmed(g.kit.Label(&tag, "Price", {0, 0}, {200, 80}, "", 40, palette::kWhite), 4);
    // One line under the price, never wrapped up onto it.
    afterLabel = &g.kit.Label(&item.object(), "After", {0, -225}, {380, 50}, "", 30, palette::kInk);
    afterLabel->shrinkToFit = true;
    return item;
}

SceneObject& Note(GameLayout& g, SceneObject& half, const char* name, const char* text) {
    SceneObject& note = g.kit.Label(&half, name, {0, 0}, {700, 120}, text, 60, palette::kLeaf).object();
    note.Hide();
    return note;
}

}  // namespace

void BuildTrees(GameLayout& g) {
    Scene& s = g.scene;
    const auto species = species::Ensure(g.assets);

    SceneObject& manager = s.Create("TreeManager");
    auto& upgrades = manager.Add<TreeUpgrades>();
    auto& resow = manager.Add<ResowSystem>();
    manager.Add<RestorePlants>();
    g.trees.upgrades.Set(upgrades);
    g.trees.resow.Set(resow);

    // The tree menu: the level half over the resow half, opened together
    // from a tree's upgrade button.
    SceneObject& menu = g.kit.Group(g.canvas, "TreeMenu");
    auto& panel = menu.Add<TreeMenu>();
    panel.levels = &upgrades;
    panel.resow = &resow;
    g.trees.menu.Set(panel);

    SceneObject& levelHalf = MenuHalf(g, menu, "LevelMenu", kLevelHalfY, "RAISE LEVEL");
    upgrades.updateMenu = &levelHalf;
    // The level buttons are the level items themselves: pressing the picture
    // of the next level buys it.
    const species::Row& first = species::kRows[0];
    panel.about = &g.kit.Label(&levelHalf, "About", {0, kHalfSize.y / 2 - 125}, {820, 90}, "", 34, palette::kInk);
    Button& level2 = Choice(g, levelHalf, "Level2", first.Picture("_level_2"), 0, upgrades.level2, panel.level2After);
    Button& level3 = Choice(g, levelHalf, "Level3", first.Picture("_level_3"), 0, upgrades.level3, panel.level3After);
    level2.Bind(&upgrades, &TreeUpgrades::UpgradeTree);
    level3.Bind(&upgrades, &TreeUpgrades::UpgradeTree);
    upgrades.Level2 = &level2.object();
    upgrades.Level3 = &level3.object();
    panel.maxLevelNote = &Note(g, levelHalf, "MaxLevel", "MAX LEVEL");

    SceneObject& resowHalf = MenuHalf(g, menu, "ResowMenu", kResowHalfY, "RESOW");
    resow.updateMenu = &resowHalf;
    // A tree is resown to a later species: one choice each, named after it.
    for (std::size_t t = 0; t < std::size(kResowTargets); ++t) {
        const species::Row& row = species::kRows[t + 1];
        const float x = (static_cast<float>(t) - static_cast<float>(std::size(kResowTargets) - 1) / 2) * kChoiceSpacing;
        Button& choice = Choice(g, resowHalf, row.assetName, row.Picture("_art"), x, resow.*kResowTargets[t].price,
                                t == 0 ? panel.sakuraAfter : panel.wisteriaAfter);
        choice.Bind(&resow, &ResowSystem::UpgradePlant);
        panel.*kResowTargets[t].choice = &choice.object();
    }
    resow.plants.assign(species.begin() + 1, species.end());
    panel.sakura = species[1];
    panel.wisteria = species[2];
    panel.finalSpeciesNote = &Note(g, resowHalf, "FinalSpecies", "FINAL SPECIES");

    // One close control, at the menu's top corner, closes both halves.
    Button& close = g.kit.MakeButton(&levelHalf, "Close", "close", {kHalfSize.x / 2 - 60, kHalfSize.y / 2 - 60});
    close.Bind(&upgrades, &TreeUpgrades::CloseUpdateMenu);
    close.Bind(&resow, &ResowSystem::CloseUpdateMenu);

    SceneObject& smoke = g.kit.Picture(g.canvas, "Smoke", "smoke", {0, 0}).object();
    smoke.Hide();
    g.trees.smoke.Set(smoke);
}

void WireTrees(GameLayout& g) {
    auto& upgrades = g.trees.upgrades.Get();
    auto& resow = g.trees.resow.Get();
    auto& panel = g.trees.menu.Get();
    const auto species = species::Ensure(g.assets);

    // The species' shop cards carry their changing values; resowing reaches every species after the first.
    for (const Link<SceneObject>& shop : g.seeds.speciesShops) upgrades.referencePlants.emplace_back(&shop.Get());
    resow.referencePlants.assign(upgrades.referencePlants.begin() + 1, upgrades.referencePlants.end());
    for (std::size_t t = 0; t < std::size(kResowTargets); ++t)
        resow.*kResowTargets[t].species = resow.referencePlants[t];

    // The smoke puffs where the planted trees stand, over them.
    SceneObject& smoke = g.trees.smoke.Get();
    smoke.SetParent(&g.seeds.plantedSeedHolder.Get());

    for (std::size_t i = 0; i < g.seeds.trees.size(); ++i) {
        // The seed picture only tells the species; the stage pictures are what the player sees.
        Image& seedPicture = g.seeds.trees[i].Get();
        SceneObject& tree = seedPicture.object();

        SceneObject& bar = g.kit.Picture(&tree, "GrowTimeEvent", "indicator_back", kBarPos, kBarSize).object();
        MakeFirstChild(tree, bar);
        // The bar and its time left lie at the foot of the tree, where the
        // crown of a tree in the row below reaches: they are drawn over it.
        bar.Add<SortingGroup>().order = 1;
        g.kit.Picture(&bar, "ForeGround", "indicator_front", {0, 0}, kBarSize).filled = true;
        bar.Hide();
        Text& left = Rimmed(g.kit.Label(&bar, "TimeLeft", kTimeLeftPos, kTimeLeftSize, "", 34, palette::kWhite), 4);
        left.bold = true;

        seedPicture.color.a = 0;

        auto& grow = tree.Add<PlantGrow>();
        grow.slotIndex = static_cast<int>(i);
        grow.plants.assign(species.begin(), species.end());
        grow.saplingObj = &Stage(g, tree, "Sapling");
        grow.leafyObj = &Stage(g, tree, "Leafy");
        grow.adultObj = &Stage(g, tree, "Adult");
        grow.smoke = &smoke;
        auto& clock = bar.Add<TimeLeft>();
        clock.grow = &grow;
        clock.label = &left;

        Button& b = g.kit.MakeButton(&tree, "UpgradeButton", "upgrade_arrow", kButtonPos, {}, kButtonSize);
        b.Bind(&upgrades, &TreeUpgrades::OpenUpdateMenu);
        b.Bind(&resow, &ResowSystem::OpenUpdateMenu);
        b.Bind(&panel, &TreeMenu::Open);
        SceneObject& button = b.object();
        button.Hide();
        g.kit.Group(&tree, "seed3");

        auto& rule = tree.Add<TreeButton>();
        rule.levels = &tree.Add<UpdateTree>();
        rule.resow = &tree.Add<ReplantSystem>();
        rule.button = &button;

        g.seeds.seedAreas[i].Get().Add<LoadPlant>();
    }
}

}  // namespace regrow::content
