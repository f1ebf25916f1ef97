/*
 * Builds the game scene by running a fixed table of stage functions over one shared GameLayout.
 * Each stage leaves pointers and links there for later ones to read, so the table's order matters.
 * The same stages run either one per call, through the object handed to the engine, or all at once
 * in BuildGameScene.
 */
#include "content/game_scene.h"

#include <iterator>

#include "platform/input/camera.h"
#include "platform/loop/engine.h"

namespace regrow::content {

namespace {
SceneObject& MakeCamera(GameLayout& g, const char* name, float x) {
    SceneObject& cam = g.scene.Create(name);
    cam.localPosition = {x, GameLayout::kCentreY, -10};
    cam.Add<Camera>();
    return cam;
}
SceneObject& MakeArea(GameLayout& g, const char* name, float x) {
    SceneObject& area = g.scene.Create(name);
    area.localPosition = {x, GameLayout::kCentreY, 0};
    area.size = {1080, 1920};
    return area;
}

// Has to stay the first stage: later ones use these plain pointers directly, without the check a
// Link makes, as when BuildTapAndEconomy adds components to gameManager.
void BuildFrame(GameLayout& g) {
    Scene& scene = g.scene;
    g.gameManager = &scene.Create("GameManager");
    g.displayHolder = &scene.Create("DisplayHolder");
    g.mainCamera = &MakeCamera(g, "Main Camera", GameLayout::kTapX);
    g.cameraEnvironment = &MakeCamera(g, "CameraEnvironment", GameLayout::kEnvX);
    g.cameraProductive = &MakeCamera(g, "CameraProductive", GameLayout::kProdX);
    g.tapArea = &MakeArea(g, "TapArea", GameLayout::kTapX);
    g.environmentArea = &MakeArea(g, "EnvironmentArea", GameLayout::kEnvX);
    g.productiveArea = &MakeArea(g, "ProductiveArea", GameLayout::kProdX);
    g.canvas = &scene.Create("Canvas");
    g.canvas->Add<Canvas>();
    g.canvas->size = {1080, 1920};
}

// In the order they build: the wiring finds what the building made.
constexpr void (*kGameStages[])(GameLayout&) = {
    BuildFrame,      BuildTapAndEconomy, BuildEnvironment,     BuildSeeds,   BuildTrees, BuildRewardsAndQuests,
    WireEnvironment, WireTrees,          WireRewardsAndQuests, WireBuyLooks, WireHints,  BuildGameStats,
    WireGuide,
};

class GameSceneStages final : public SceneStages {
public:
    explicit GameSceneStages(Scene& scene)
        : g_{scene, scene.engine().assets(), UiKit{scene, scene.engine().assets()}} {}
    // Returns whether stages remain after this one. With 13 in the table, calls 1 to 12 return
    // true; the 13th runs WireGuide and returns false, and must be the last call.
    bool Next() override {
        kGameStages[next_++](g_);
        return next_ < std::size(kGameStages);
    }

private:
    GameLayout g_;
    std::size_t next_ = 0;
};
}  // namespace

std::unique_ptr<SceneStages> GameSceneInStages(Scene& scene) { return std::make_unique<GameSceneStages>(scene); }

void BuildGameScene(Scene& scene) {
    // The body is empty because the condition does the work, final stage included.
    for (GameSceneStages stages(scene); stages.Next();) {}
}

void RegisterScenes(Engine& engine) {
    engine.AddScene("Menu", BuildMenuScene);
    engine.AddStagedScene("Game", GameSceneInStages);
}

}  // namespace regrow::content
