#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_needs.h"
#include "environment/end_game.h"
#include "environment/oxygen_affect.h"
#include "platform/store/memory_store.h"
#include "platform/ui/scene_layout.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

// What a played game leaves once its oxygen has filled `fill` of the bar (the
// game has no such cheat: the test sets it, as the state pictures test does).
MemoryStore SaveAt(float fill) {
    test::ShippedGame g;
    g.Find<OxygenAffect>()->oxygenAffect = fill / 7.5e-8f;
    g.w.Frames(10);
    g.w.engine.Shutdown();
    return g.w.store;
}

bool Listed(const std::vector<Sprite>& pictures, const Sprite& s) {
    return std::any_of(pictures.begin(), pictures.end(),
                       [&](const Sprite& p) { return p.file == s.file && p.nativeSize == s.nativeSize; });
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The pictures the game scene draws in its first frames, continued from a
// save: the window claims what was made ahead in its first four.
constexpr int kFirstFrames = 4;
struct Continued {
    test::ShippedGame game;
    std::vector<Sprite> drawn;
    explicit Continued(const MemoryStore& save) : game("Game", 0, 0.02f, &save) {
        const SceneLayout layout(Input::kScreenWidth, Input::kScreenHeight);
        for (int i = 0; i < kFirstFrames; ++i) {
            game.w.Frames(1, 1.0f / 60);
            for (const Sprite* s : layout.PicturesDrawn(game.w.scene()))
                if (!s->file.empty() && !Listed(drawn, *s)) drawn.push_back(*s);
        }
    }
    bool Drew(const std::string& file) const {
        return std::any_of(drawn.begin(), drawn.end(), [&](const Sprite& s) { return FileName(s.file) == file; });
    }
};

TEST(SceneNeeds, AContinuedGameInALaterStateHasThatStatesPicturesMadeAhead) {
    struct Case {
        const char* name;
        float fill;
        std::vector<std::string> stateArt;  // drawn in that state only
        bool ended;
    };
    for (const Case& c :
         {Case{"productive", 0.85f, {"tap_bg_2.svg", "garbage_back_a_2.svg", "general_view_3.svg"}, false},
          Case{"ended", 1.0f, {"tap_bg_2.svg", "env_bg_2.svg", "prod_bg_2.svg"}, true}}) {
        SCOPED_TRACE(c.name);
        const MemoryStore save = SaveAt(c.fill);
        const SceneNeeds needs = NeedsOfGame(save);
        Continued continued(save);
        EXPECT_EQ(continued.game.Find<EndGame>()->end, c.ended);
        for (const std::string& file : c.stateArt)
            EXPECT_TRUE(continued.Drew(file)) << file << " (the fixture's state)";
        for (const Sprite& s : continued.drawn) EXPECT_TRUE(Listed(needs.pictures, s)) << FileName(s.file);
        // NEW GAME erases the save: its first frame is prepared too.
        for (const char* file : {"tap_bg_0.svg", "garbage_back_a_0.svg"})
            EXPECT_TRUE(std::any_of(needs.pictures.begin(), needs.pictures.end(), [&](const Sprite& s) {
                return FileName(s.file) == file;
            })) << file;
    }
}

}  // namespace
}  // namespace regrow
