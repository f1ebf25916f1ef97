/*
 * Builds a small planting scene on a test world and keeps direct pointers into it, so a test can
 * set up, play and inspect trees without searching for them. The constructor makes the assets that
 * outlast a scene load and registers Build as the maker of the "Game" scene. Start copies the
 * chosen values into those assets and loads the scene, and Build then fills the pointers.
 * Switches, values and saved records therefore go in before Start, while planting, running frames
 * and reading slots come after it. Calling Start again rebuilds the scene on the same store and
 * assets, which is how a restart is played.
 */
#pragma once
// A productive screen with fifteen seed slots, the three species, the level
// and resow menus, the cash ledger and the oxygen model: the smallest world
// in which trees grow, restore, level up and resow.
#include <array>
#include <string>

#include "content/trees_panel.h"
#include "economy/cash_system.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/replant_system.h"
#include "plants/resow_system.h"
#include "plants/restore_plants.h"
#include "plants/tree_upgrades.h"
#include "plants/update_tree.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "support/test_world.h"

namespace regrow::test {

// Pictures of one species, held by the asset registry of the test world. Level 1 has no entry of
// its own in `levels`: index 0 is the level 2 picture and index 1 is level 3.
struct Species {
    Plant* asset = nullptr;
    Sprite* seed = nullptr;
    std::array<Sprite*, 3> stages{};
    std::array<Sprite*, 2> levels{};
};

// One tree position and the parts of it that tests look at. The pointers are null until the first
// Build and point into the scene it made, so a copy of a slot taken before a restart must not be
// used after it. `update` is also null when the world is built without that rule.
struct TreeSlot {
    SceneObject* area = nullptr;
    SceneObject* obj = nullptr;  // "PlantedSeed"
    PlantGrow* grow = nullptr;
    UpdateTree* update = nullptr;
    ReplantSystem* replant = nullptr;
    SceneObject* bar = nullptr;  // "GrowTimeEvent"
    Image* fill = nullptr;       // its "ForeGround"
    SceneObject* sapling = nullptr;
    SceneObject* leafy = nullptr;
    SceneObject* adult = nullptr;
    SceneObject* button = nullptr;  // "UpgradeButton"

    // Gives 0, 1 or 2 only when exactly one stage object is shown, and -1 for none or several.
    // With sapling and adult both shown, `shown` ends at 2 but `count` is 2, so the answer is -1
    // and an overlap is not mistaken for an adult tree.
    int StageShown() const {
        int shown = -1, count = 0;
        SceneObject* stages[3] = {sapling, leafy, adult};
        for (int i = 0; i < 3; ++i)
            if (stages[i]->shownSelf()) shown = i, ++count;
        return count == 1 ? shown : -1;
    }
    const Sprite* AdultPicture() const { return adult->Get<Image>()->sprite; }
};

struct GrowthWorld {
    static constexpr float kDt = 0.25f;  // exact in binary, so countdowns land on the stage limits

    TestWorld w;
    // Mushro, Sakura, Wisteria, as everywhere in the game.
    std::array<Species, 3> species;
    // The species' runtime values: power, price, price factor, grow time.
    struct Values {
        float power;
        double price;
        double factor;
        float growTime;
    };
    // Read by Start for the assets and by Build for the PlantProperties, so both carry the same
    // numbers. A change made after Start waits for the next one.
    std::array<Values, 3> values{{{5, 100, 3.5, 6}, {15, 250, 5, 8}, {25, 2500, 7.5, 10}}};
    // Tree objects start with these stage limits, as the scene authors them.
    float authoredLimits = 0;
    // Which button rules the trees carry.
    bool withUpdate = true;
    bool withReplant = true;
    // Matters only when both rules are on: it swaps the order in which they are added to the tree
    // object.
    bool replantFirst = false;
    // The game's arrangement: one button per tree and one menu of two halves.
    bool withPanel = false;
    // Stays null unless `withPanel` is set before Start.
    content::TreeMenu* panel = nullptr;

    CashSystem* cash = nullptr;
    OxygenAffect* oxygen = nullptr;
    PlantSystem* plantSystem = nullptr;
    TreeUpgrades* upgrades = nullptr;
    ResowSystem* resow = nullptr;
    std::array<PlantProperties*, 3> props{};
    SceneObject* plantedHolder = nullptr;
    std::array<TreeSlot, 15> slots;

    GrowthWorld() {
        // The third name is spelled with the dotless i (U+0131) twice, while its asset name uses
        // plain letters. The two strings do not compare equal, so a check on plantName needs this
        // spelling.
        const char* names[3] = {"Mushro", "Sakura", "W\u0131ster\u0131a"};
        const char* assetNames[3] = {"Mushro", "Sakura", "Wisteria"};
        for (int i = 0; i < 3; ++i) {
            Species& s = species[static_cast<std::size_t>(i)];
            std::string a = assetNames[i];
            s.seed = &w.assets.Add<Sprite>(a + "_seed");
            for (int k = 0; k < 3; ++k)
                s.stages[static_cast<std::size_t>(k)] = &w.assets.Add<Sprite>(a + "_stage" + std::to_string(k));
            // Numbered from the level they show: k = 0 gives "Mushro_level2" and k = 1 gives
            // "Mushro_level3".
            for (int k = 0; k < 2; ++k)
                s.levels[static_cast<std::size_t>(k)] = &w.assets.Add<Sprite>(a + "_level" + std::to_string(k + 2));
            s.asset = &w.assets.Add<Plant>(a);
            s.asset->plantName = names[i];
            s.asset->seedSpriteArt = s.seed;
            s.asset->growSpriteImages = {s.stages[0], s.stages[1], s.stages[2]};
            s.asset->levelSprites = {s.levels[0], s.levels[1]};
        }
        // The builder captures `this`, so a GrowthWorld must stay where it was constructed and not
        // be copied or moved.
        w.engine.AddScene("Game", [this](Scene& scene) { Build(scene); });
    }

    // Loads the game scene (again, for a restart) with what the store holds.
    void Start() {
        for (std::size_t i = 0; i < 3; ++i) {
            Plant& p = *species[i].asset;
            p.plantPower = values[i].power;
            p.plantPrize = values[i].price;
            p.prizeMultiplier = values[i].factor;
            p.growTime = values[i].growTime;
        }
        w.engine.LoadScene("Game");
        w.engine.ApplyPendingSceneChange();
    }

    // The order follows the references: species objects come before the menus that point at them,
    // and the panel comes last because it binds to both menus and every slot.
    void Build(Scene& scene) {
        SceneObject& gm = scene.Create("GameManager");
        cash = &gm.Add<CashSystem>();
        cash->cashPerSecond = 0;
        scene.Create("DisplayHolder");
        oxygen = &scene.Create("Oxygen").Add<OxygenAffect>();

        for (std::size_t i = 0; i < 3; ++i) {
            SceneObject& o = scene.Create(std::string("Species") + std::to_string(i));
            PlantProperties& p = o.Add<PlantProperties>();
            p.plant = species[i].asset;
            p.plantPower = values[i].power;
            p.plantValue = values[i].price;
            p.prizeMultiplier = values[i].factor;
            p.growTime = values[i].growTime;
            props[i] = &p;
        }

        SceneObject& levelMenu = scene.Create("LevelMenu");
        levelMenu.Hide();
        upgrades = &scene.Create("TreeUpgrades").Add<TreeUpgrades>();
        upgrades->updateMenu = &levelMenu;
        upgrades->referencePlants = {&props[0]->object(), &props[1]->object(), &props[2]->object()};
        SceneObject& l2 = scene.Create("Level2", &levelMenu);
        l2.Add<Image>();
        SceneObject& l3 = scene.Create("Level3", &levelMenu);
        l3.Add<Image>();
        // These members differ only in case: the capitalised ones are the choice objects, the
        // others their price texts.
        upgrades->Level2 = &l2;
        upgrades->Level3 = &l3;
        upgrades->level2 = &scene.Create("Level2Price", &levelMenu).Add<Text>();
        upgrades->level3 = &scene.Create("Level3Price", &levelMenu).Add<Text>();

        SceneObject& resowMenu = scene.Create("ResowMenu");
        resowMenu.Hide();
        resow = &scene.Create("ResowSystem").Add<ResowSystem>();
        resow->updateMenu = &resowMenu;
        // Parallel to `plants` below: index 0 is Sakura and index 1 is Wisteria in both. Mushro is
        // left out, so these indices are one lower than in `species`.
        resow->referencePlants = {&props[1]->object(), &props[2]->object()};
        resow->plants = {species[1].asset, species[2].asset};
        resow->Sakura = &props[1]->object();
        resow->Wisteria = &props[2]->object();
        resow->sakura = &scene.Create("SakuraPrice", &resowMenu).Add<Text>();
        resow->wisteria = &scene.Create("WisteriaPrice", &resowMenu).Add<Text>();

        plantedHolder = &scene.Create("PlantedSeeds");
        SceneObject& areas = scene.Create("SeedAreas");
        SceneObject& psObj = scene.Create("PlantSystem");
        plantSystem = &psObj.Add<PlantSystem>();
        plantSystem->plantedSeedHolder = plantedHolder;
        // One flag for each slot, so this count must match the size of `slots`.
        for (int i = 0; i < 15; ++i) plantSystem->openSeeds.push_back(false);

        for (std::size_t i = 0; i < slots.size(); ++i) {
            TreeSlot& t = slots[i];
            t.area = &scene.Create("SeedArea" + std::to_string(i), &areas);
            t.obj = &scene.Create("PlantedSeed", t.area);
            t.obj->Hide();
            t.obj->Add<Image>();
            t.bar = &scene.Create("GrowTimeEvent", t.obj);
            t.fill = &scene.Create("ForeGround", t.bar).Add<Image>();
            t.sapling = &scene.Create("Sapling", t.obj);
            t.leafy = &scene.Create("Leafy", t.obj);
            t.adult = &scene.Create("Adult", t.obj);
            for (SceneObject* s : {t.sapling, t.leafy, t.adult}) s->Add<Image>();
            t.button = &scene.Create("UpgradeButton", t.obj);
            t.button->Add<Button>();
            scene.Create("seed3", t.obj);

            t.grow = &t.obj->Add<PlantGrow>();
            t.grow->slotIndex = static_cast<int>(i);
            t.grow->plants = {species[0].asset, species[1].asset, species[2].asset};
            t.grow->saplingObj = t.sapling;
            t.grow->leafyObj = t.leafy;
            t.grow->adultObj = t.adult;
            // All three stages start from the same limit, 0 unless a test sets `authoredLimits`.
            t.grow->saplingTime = t.grow->leafyTime = t.grow->adultTime = authoredLimits;
            // At most one of the two ReplantSystem lines runs, placing it either before or after
            // UpdateTree.
            if (replantFirst && withReplant) t.replant = &t.obj->Add<ReplantSystem>();
            t.update = withUpdate ? &t.obj->Add<UpdateTree>() : nullptr;
            if (!replantFirst && withReplant) t.replant = &t.obj->Add<ReplantSystem>();
            if (withPanel) {
                auto& rule = t.obj->Add<content::TreeButton>();
                rule.levels = t.update;
                rule.resow = t.replant;
                rule.button = t.button;
            }
            // Pushed in slot order, so `holders`, `seedAreas`, `openSeeds` and `slotIndex` all
            // agree on an index.
            plantSystem->holders.push_back(t.obj);
            plantSystem->seedAreas.push_back(t.area);
        }
        // Created once all fifteen slots are listed in the plant system.
        scene.Create("RestorePlants").Add<RestorePlants>();
        if (withPanel) BuildPanel(scene);
    }

    void BuildPanel(Scene& scene) {
        panel = &scene.Create("TreeMenu").Add<content::TreeMenu>();
        panel->levels = upgrades;
        panel->resow = resow;
        panel->maxLevelNote = &scene.Create("MaxLevel", upgrades->updateMenu.get());
        panel->sakuraChoice = &scene.Create("Sakura", resow->updateMenu.get());
        panel->wisteriaChoice = &scene.Create("Wisteria", resow->updateMenu.get());
        panel->finalSpeciesNote = &scene.Create("FinalSpecies", resow->updateMenu.get());
        for (SceneObject* o : {panel->sakuraChoice.get(), panel->wisteriaChoice.get()})
            o->Add<Button>().Bind(resow, &ResowSystem::UpgradePlant);
        for (SceneObject* o : {upgrades->Level2.get(), upgrades->Level3.get()})
            o->Add<Button>().Bind(upgrades, &TreeUpgrades::UpgradeTree);
        for (TreeSlot& t : slots) {
            // Build gave the button no action, so without the panel it has none from here. With
            // it, one button is bound to both menus and then to the panel that joins them.
            Button& b = *t.button->Get<Button>();
            b.Bind(upgrades, &TreeUpgrades::OpenUpdateMenu);
            b.Bind(resow, &ResowSystem::OpenUpdateMenu);
            b.Bind(panel, &content::TreeMenu::Open);
        }
        // A single smoke object is shared by all trees, and only worlds with the panel have it.
        SceneObject& smoke = scene.Create("Smoke");
        smoke.Hide();
        for (TreeSlot& t : slots) t.grow->smoke = &smoke;
    }

    // What planting does to the tree object of a slot.
    TreeSlot& PlantIn(int slot, int sp) {
        // Needs a started world, a slot from 0 to 14 and a species from 0 to 2. The seed sprite is
        // set before the object is shown, so it never appears without its species' picture. Moving
        // it under the holder leaves the slot's pointers valid. No cash is taken and `openSeeds`
        // is not changed here.
        TreeSlot& t = slots[static_cast<std::size_t>(slot)];
        Image* img = t.obj->Get<Image>();
        img->sprite = species[static_cast<std::size_t>(sp)].seed;
        t.obj->Show();
        t.obj->SetParent(plantedHolder);
        return t;
    }

    // Time passes in steps of 0.25, so Frames(24) covers 6, the default grow time of Mushro.
    void Frames(int n) { w.Frames(n, kDt); }

    // A planting record as a saved game holds it.
    static PlantedTrees Record() { return PlantedTrees{}; }
    // Replaces whatever record the key held. The store outlives scene loads, so a record saved
    // before Start is there when the scene is built.
    void Save(const PlantedTrees& r) {
        std::string json;
        WriteRecord(r, json);
        w.store.SetString(keys::myJsonSeeds, json);
    }
};

}  // namespace regrow::test
