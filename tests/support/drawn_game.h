#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/sdl/offscreen.h"
#include "platform/store/memory_store.h"

namespace regrow::test {

// A fresh game, ten frames in, with an output of `outW` x `outH` pixels to
// draw it on as a window shows it.
struct DrawnGame {
    MemoryStore store;
    HeadlessDriver driver{store, 3};
    sdl::Offscreen out;

    explicit DrawnGame(int outW = 540, int outH = 960) : out(outW, outH, 1080, 1920, nullptr) {
        content::RegisterScenes(driver.engine());
        driver.LoadScene("Game");
        Frames(10);
    }
    Scene& scene() { return driver.engine().scene(); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) driver.Frame(dt);
    }
    // A press as a test expects it to work, and two frames for what follows.
    bool Press(const std::string& path) {
        std::string why;
        const bool ok = driver.Press(path, &why);
        EXPECT_TRUE(ok) << why;
        Frames(2);
        return ok;
    }
};

}  // namespace regrow::test
