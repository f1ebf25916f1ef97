/*
 * Runs the game's menu in a window twice on one settings file, changing two settings in the first
 * run and reading them back in the second. The window loop calls a hook before each frame, and the
 * hook acts at fixed frame numbers. Only the file links the two runs, as each builds its own
 * world, settings and engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/game_scene.h"
#include "platform/input/touch_tracker.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/player_settings.h"
#include "platform/ui/ui.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// The game's menu in a window on a settings file; `onFrame` acts between frames.
void RunMenuWindow(const std::string& settingsPath, const std::function<void(Engine&, long long)>& onFrame) {
    test::TestWorld w;
    PlayerSettings settings(settingsPath);
    // A separate engine from the test world's, so that it works on the settings of this file.
    Engine engine(Services{&w.store, &w.random, &w.log, &w.input, &w.audio, &w.browser, &w.assets, &settings});
    content::RegisterScenes(engine);
    engine.LoadScene("Menu");
    TouchTracker touches;
    sdl::WindowConfig cfg;
    // Ends the loop by itself, after the last frame at which a hook acts.
    cfg.maxFrames = 12;
    sdl::LoopHooks hooks;
    hooks.beforeFrame = [&](long long frame) { onFrame(engine, frame); };
    ASSERT_EQ(sdl::RunWindow(engine, touches, cfg, hooks), 0);
}

// False if the object or its button is missing, or if the button refuses the press.
bool Press(Engine& e, const char* path) {
    SceneObject* o = e.scene().FindPath(path);
    return o && o->Get<Button>() && o->Get<Button>()->Press();
}

std::string TextAt(Engine& e, const char* path) {
    SceneObject* o = e.scene().FindPathAny(path);
    return o && o->Get<Text>() ? o->Get<Text>()->text : "<none>";
}

TEST(SettingsWindow, TheWindowsSettingsComeBackInTheNextWindow) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempFolder dir;
    const std::string file = dir / "regrow-settings.ini";
    RunMenuWindow(file, [](Engine& e, long long frame) {
        if (frame == 3) {
            EXPECT_TRUE(Press(e, "Canvas/MainMenu/Settings"));
        }
        // The page is opened one frame before its buttons are pressed.
        if (frame == 4) {
            EXPECT_TRUE(Press(e, "Canvas/SettingsPage/EffectsVolume/Down"));
        }
        if (frame == 5) {
            EXPECT_TRUE(Press(e, "Canvas/SettingsPage/ReduceMotion"));
        }
    });
    std::string effects, motion;
    // Changes nothing, so the values read can only come from the file.
    RunMenuWindow(file, [&](Engine& e, long long frame) {
        if (frame == 3) {
            EXPECT_TRUE(Press(e, "Canvas/MainMenu/Settings"));
        }
        if (frame == 6) {
            effects = TextAt(e, "Canvas/SettingsPage/EffectsVolume/Value");
            motion = TextAt(e, "Canvas/SettingsPage/ReduceMotion/Text");
        }
    });
    EXPECT_EQ(effects, "90%");
    EXPECT_EQ(motion, "REDUCE MOTION: ON");
}

}  // namespace
}  // namespace regrow
