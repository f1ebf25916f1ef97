#include "content/game_scene.h"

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
}  // namespace

void BuildGameScene(Scene& scene) {
    GameLayout g{scene, scene.engine().assets(), UiKit{scene, scene.engine().assets()}};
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

    BuildTapAndEconomy(g);
    BuildEnvironment(g);
    BuildSeeds(g);
    BuildTrees(g);
    BuildRewardsAndQuests(g);

    WireEnvironment(g);
    WireTrees(g);
    WireRewardsAndQuests(g);
    WireBuyLooks(g);
    WireHints(g);
    BuildGameStats(g);
}

void RegisterScenes(Engine& engine) {
    engine.AddScene("Menu", BuildMenuScene);
    engine.AddScene("Game", BuildGameScene);
}

}  // namespace regrow::content
