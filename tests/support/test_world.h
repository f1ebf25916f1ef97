#pragma once
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/headless/recording_audio.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/services/debug_log.h"
#include "platform/services/random.h"
#include "platform/store/memory_store.h"

namespace regrow::test {

// The smallest running game: an engine over an in-memory store, recorded
// audio and log, and a manual clock. Build objects with scene(), then Frames().
struct TestWorld {
    MemoryStore store;
    Random random{1};
    DebugLog log;
    Input input;
    RecordingAudio audio;
    RecordingBrowser browser;
    AssetRegistry assets;
    Engine engine{Services{&store, &random, &log, &input, &audio, &browser, &assets}};

    TestWorld() { audio.SetClock(&engine.time()); }
    Scene& scene() { return engine.scene(); }

    // Starts the store as another run left its own (nothing for none): a
    // second run over the first's save.
    void StoreFrom(const MemoryStore* saved) {
        if (!saved) return;
        for (const auto& [key, value] : saved->values()) store.SetString(key, value);
    }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // One frame with the given touches, then none.
    void FrameWithTouches(std::vector<Touch> touches, float dt = 1.0f / 60) {
        input.SetTouches(std::move(touches));
        engine.Step(dt);
        input.ClearTouches();
    }
    // A finger down on one frame and lifted on the next.
    void Tap(float x, float y, float dt = 1.0f / 60) {
        FrameWithTouches({Touch{0, {x, y}, TouchPhase::Began}}, dt);
        FrameWithTouches({Touch{0, {x, y}, TouchPhase::Ended}}, dt);
    }
    bool Logged(const std::string& line) const {
        for (auto& l : log.lines())
            if (l == line) return true;
        return false;
    }
};

}  // namespace regrow::test
