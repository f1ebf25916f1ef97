#include <gtest/gtest.h>

#include "content/game_scene.h"

namespace regrow::content {
namespace {

// A part that reads what no part built stops the scene's build at once and
// says where, instead of leaving a null pointer for play to trip over.
TEST(SceneLinkDeathTest, ReadingALinkNoPartBuiltStopsTheBuildAndNamesTheReader) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Link<SceneObject> unbuilt;
    EXPECT_DEATH(unbuilt.Get(), "game_scene_test\\.cpp:[0-9]+ reads a scene link that no part built");
}

}  // namespace
}  // namespace regrow::content
