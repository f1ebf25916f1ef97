#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "economy/cash_system.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow::test {

// The game's own scenes on a test world, entered the way a player enters
// them, with the look-ups the content tests share.
struct ShippedGame {
    TestWorld w;

    // `scene` after `frames` frames of `dt`, on a store that holds what
    // `saved` holds (a new game without it).
    explicit ShippedGame(const char* scene = "Game", int frames = 2, float dt = 0.02f,
                         const MemoryStore* saved = nullptr) {
        w.StoreFrom(saved);
        content::RegisterScenes(w.engine);
        w.engine.LoadScene(scene);
        w.Frames(frames, dt);
    }

    // A live (shown) object at path, or any object at path.
    SceneObject* Live(const std::string& path) { return w.scene().FindPath(path); }
    SceneObject* At(const std::string& path) { return w.scene().FindPathAny(path); }
    // Presses the live button at path; false when there is none to press.
    bool Press(const std::string& path) {
        SceneObject* o = Live(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->Get<Button>() && o->Get<Button>()->Press();
    }
    std::string TextOf(const std::string& path) {
        SceneObject* o = At(path);
        return o && o->Get<Text>() ? o->Get<Text>()->text : "<none>";
    }
    template <class T>
    T* Find() {
        return w.scene().template FindSingle<T>();
    }
    CashSystem& cash() { return *Find<CashSystem>(); }
};

}  // namespace regrow::test
