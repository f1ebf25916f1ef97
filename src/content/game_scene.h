#pragma once
#include <map>
#include <string>

#include "content/ui_kit.h"
#include "platform/scene/scene.h"

namespace regrow::content {

// The game scene's frame that every part hangs its objects on, and the
// objects the parts share with each other by name.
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
    SceneObject* mainCamera = nullptr;     // "Main Camera"
    SceneObject* cameraEnvironment = nullptr;
    SceneObject* cameraProductive = nullptr;

    // Objects one part makes and another wires to.
    std::map<std::string, SceneObject*> shared;
    void Share(const std::string& key, SceneObject& obj) { shared[key] = &obj; }
    SceneObject* Shared(const std::string& key) const {
        auto it = shared.find(key);
        return it == shared.end() ? nullptr : it->second;
    }
};

// The parts, each in its own file. Build makes the part's objects and
// components; Wire, run once every part is built, sets what points across
// parts.
void BuildTapAndEconomy(GameLayout& g);      // game_tap.cpp
void WireTapAndEconomy(GameLayout& g);
void BuildEnvironment(GameLayout& g);        // game_environment.cpp
void WireEnvironment(GameLayout& g);
void BuildSeeds(GameLayout& g);              // game_seeds.cpp
void WireSeeds(GameLayout& g);
void BuildTrees(GameLayout& g);              // game_trees.cpp
void WireTrees(GameLayout& g);
void BuildRewardsAndQuests(GameLayout& g);   // game_rewards.cpp
void WireRewardsAndQuests(GameLayout& g);

void BuildGameScene(Scene& scene);
void BuildMenuScene(Scene& scene);           // menu_scene.cpp

// The game's two scenes, in index order: "Menu" (0) and "Game" (1).
void RegisterScenes(class Engine& engine);

}  // namespace regrow::content
