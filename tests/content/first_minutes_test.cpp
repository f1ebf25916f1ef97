#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow {
namespace {

struct GameRun {
    test::TestWorld w;
    GameRun() {
        content::RegisterScenes(w.engine);
        w.engine.LoadScene("Game");
        w.Frames(3, 0.02f);
    }
    std::string TextOf(const char* path) {
        SceneObject* o = w.scene().FindPathAny(path);
        return o && o->Get<Text>() ? o->Get<Text>()->text : "<none>";
    }
};

TEST(FirstMinutes, TheOxygenViewerShowsAFigureWithItsUnitNeverAnEmptyBox) {
    GameRun g;
    const std::string shown = g.TextOf("Canvas/O2Viewer");
    EXPECT_EQ(shown, g.TextOf("Canvas/O2/O2Text") + " O2/sec");
}

TEST(FirstMinutes, AQuestCardSaysWhatTheCashMustReach) {
    GameRun g;
    for (const char* q : {"Bird", "Deer", "Grass", "Flower", "Animal"}) {
        const std::string card = std::string("EnvironmentArea/Offer") + q;
        EXPECT_EQ(g.TextOf((card + "/Caption").c_str()), "CASH NEEDED") << q;
        EXPECT_NE(g.TextOf((card + "/Title").c_str()), "<none>") << q;
    }
}

}  // namespace
}  // namespace regrow
