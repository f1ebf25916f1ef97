#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/species.h"
#include "content/ui_kit.h"
#include "platform/core/source_location.h"
#include "platform/scene/scene.h"
#include "records/planted_trees.h"

namespace regrow {
class SceneStages;
class ArtWorkManager;
class EndGame;
class Lore;
class OxygenAffect;
class PlantSystem;
class ResowSystem;
class TreeUpgrades;
class ZoneModify;
}  // namespace regrow

namespace regrow::content {

class TreeMenu;

// One object a part builds and another part's wiring reads. Reading a link
// nobody set stops the scene's build and names the reader, so a missing part
// shows when the scene is built, never as a null pointer during play.
template <class T>
class Link {
public:
    void Set(T& value) { ptr_ = &value; }
    T& Get(port::source_location at = port::source_location::current()) const {
        if (!ptr_) {
            std::fprintf(stderr, "regrow: %s:%u reads a scene link that no part built\n", at.file_name(),
                         static_cast<unsigned>(at.line()));
            std::abort();
        }
        return *ptr_;
    }

private:
    T* ptr_ = nullptr;
};

// The game scene's frame that every part hangs its objects on, and what each
// part builds for the others to wire to.
//
// World: three screen areas side by side, each seen through its camera; one
// world unit is one logical pixel. The tap area is centred on (540, 960), so
// there world and screen positions agree; the environment area lies left of
// it (centre x = -540), the productive area right (centre x = 1620).
// Canvas: screen-space UI over the world, in logical pixels from the
// bottom-left corner.
struct GameLayout {
    static constexpr float kTapX = 540, kEnvX = -540, kProdX = 1620, kCentreY = 960;

    Scene& scene;
    AssetRegistry& assets;
    UiKit kit;

    SceneObject* gameManager = nullptr;    // "GameManager"
    SceneObject* displayHolder = nullptr;  // "DisplayHolder"
    SceneObject* canvas = nullptr;         // "Canvas"
    SceneObject* tapArea = nullptr;        // world, "TapArea"
    SceneObject* environmentArea = nullptr;
    SceneObject* productiveArea = nullptr;
    SceneObject* mainCamera = nullptr;  // "Main Camera"
    SceneObject* cameraEnvironment = nullptr;
    SceneObject* cameraProductive = nullptr;

    // Filled by BuildTapAndEconomy.
    struct Tap {
        Link<SceneObject> background;  // the tap area's picture
        Link<SceneObject> garbagePile;
        Link<SceneObject> o2Viewer;
        Link<Text> loreText;
        Link<SceneObject> propertyMenu;  // the other parts' menu pages go in here
        Link<SceneObject> upgradesPage;
        Link<SceneObject> tapEffectHolder;
    } tap;

    // Filled by BuildEnvironment.
    struct Environment {
        Link<SceneObject> indicator;
        Link<SceneObject> summary;
        Link<ArtWorkManager> art;
        Link<ZoneModify> zones;
        Link<Lore> lore;
        Link<EndGame> end;
    } environment;

    // Filled by BuildSeeds.
    struct Seeds {
        Link<SceneObject> shopPage;
        Link<SceneObject> bagPage;
        Link<SceneObject> plantedSeedHolder;
        std::array<Link<SceneObject>, species::kCount> speciesShops;    // the shop cards, in species order
        std::array<Link<SceneObject>, PlantedTrees::kSlots> seedAreas;  // by slot
        std::array<Link<Image>, PlantedTrees::kSlots> trees;            // by slot: each tree object by its seed picture
    } seeds;

    // Filled by BuildTrees.
    struct Trees {
        Link<TreeUpgrades> upgrades;
        Link<ResowSystem> resow;
        Link<TreeMenu> menu;
        Link<SceneObject> smoke;
    } trees;

    // Filled by BuildRewardsAndQuests.
    struct Rewards {
        Link<SpriteRenderer> garbageBackA;
        Link<SpriteRenderer> garbageBackB;
    } rewards;
};

// The parts, each in its own file, built in this order. Build makes the
// part's objects and components and fills its links; Wire, run once every
// part is built, sets what points across parts.
void BuildTapAndEconomy(GameLayout& g);  // game_tap.cpp
void BuildEnvironment(GameLayout& g);    // game_environment.cpp
void WireEnvironment(GameLayout& g);
void BuildSeeds(GameLayout& g);  // game_seeds.cpp (pages into the tap part's menu)
void BuildTrees(GameLayout& g);  // game_trees.cpp
void WireTrees(GameLayout& g);
void BuildRewardsAndQuests(GameLayout& g);  // game_rewards.cpp
void WireRewardsAndQuests(GameLayout& g);
void WireBuyLooks(GameLayout& g);    // buy_looks.cpp: which buttons buy, and when they can
void WireHints(GameLayout& g);       // game_hints.cpp: where to go next, and "+O2"
void BuildGameStats(GameLayout& g);  // game_stats.cpp: the statistics and their page
void WireGuide(GameLayout& g);       // game_guide.cpp: the first-run guide, the "?" pages, refusals said

void BuildGameScene(Scene& scene);
// The same a stage at a time (see SceneStages).
std::unique_ptr<SceneStages> GameSceneInStages(Scene& scene);
void BuildMenuScene(Scene& scene);  // menu_scene.cpp

// The game's two scenes, in index order: "Menu" (0) and "Game" (1).
void RegisterScenes(class Engine& engine);

}  // namespace regrow::content
