/*
 * Checks that choices made on the settings page survive a restart. A first launch changes them and
 * ends; the test then reads the settings file directly, and a second launch over the same folder
 * and store must show the same captions. Volumes, guide, motion and full screen go to the file,
 * while the music switch travels in the store under "MySound". The last checks follow both into
 * the volumes of the sound table.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/services/player_settings.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

// The menu of a game whose settings file lives in `folder`, started afresh.
struct Launch {
    // The driver belongs to the launch, but store and folder come from the test and outlive it.
    // That is what makes a second Launch a restart.
    HeadlessDriver d;
    Launch(MemoryStore& store, const test::TempFolder& folder) : d(store, 3, folder / "regrow-settings.ini") {
        content::RegisterScenes(d.engine());
        d.LoadScene("Menu");
        d.Frame();
        d.Frame();
    }
    bool Press(const std::string& path) {
        SceneObject* o = d.engine().scene().FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        // False if the object is missing or has no button, so callers can assert on the result.
        return o && o->Get<Button>() && o->Get<Button>()->Press();
    }
    std::string Caption(const std::string& path) {
        SceneObject* o = d.engine().scene().FindPathAny(path + "/Text");
        if (!o) o = d.engine().scene().FindPathAny(path);
        return o && o->Get<Text>() ? o->Get<Text>()->text : "<none>";
    }
    AudioManager& table() { return *d.engine().scene().FindSingle<AudioManager>(); }
};

TEST(SettingsPage, ChoicesGoToTheSettingsFileAndComeBackAfterARestart) {
    test::TempFolder folder;
    MemoryStore store;
    {
        Launch g(store, folder);
        ASSERT_TRUE(g.Press("Canvas/MainMenu/Settings"));
        EXPECT_EQ(g.Caption("Canvas/SettingsPage/MusicVolume/Value"), "100%");
        // A press takes off 10 points, so three bring 100% down to 70%.
        for (int i = 0; i < 3; ++i) g.Press("Canvas/SettingsPage/MusicVolume/Down");
        // Twelve presses would reach -20%, so this also checks the lower limit.
        for (int i = 0; i < 12; ++i) g.Press("Canvas/SettingsPage/EffectsVolume/Down");  // stops at 0
        // The next three are pressed once, which flips them: the guide goes off, reduced motion
        // and full screen go on.
        g.Press("Canvas/SettingsPage/Guide");
        g.Press("Canvas/SettingsPage/ReduceMotion");
        g.Press("Canvas/SettingsPage/Fullscreen");
        g.Press("Canvas/SettingsPage/Music");  // the menu's own switch
        g.d.Frame();
        g.d.Frame();  // "MySound" trails by a frame
        EXPECT_EQ(g.Caption("Canvas/SettingsPage/MusicVolume/Value"), "70%");
        EXPECT_EQ(g.Caption("Canvas/SettingsPage/EffectsVolume/Value"), "0%");
        EXPECT_EQ(g.Caption("Canvas/SettingsPage/Guide"), "GUIDE: OFF");
        EXPECT_TRUE(g.d.engine().scene().FindSingle<Menu>()->music);
    }
    PlayerSettings file(folder / "regrow-settings.ini");
    // The file holds the volume as a fraction, not as the percentage on the page.
    EXPECT_EQ(file.Get("volume.music"), "0.7");
    EXPECT_EQ(file.Get("volume.effects"), "0");
    EXPECT_EQ(file.Get("guide"), "0");
    EXPECT_EQ(file.Get("reduce_motion"), "1");
    EXPECT_EQ(file.Get("fullscreen"), "1");
    // The page's choices must not leak into the saved game: the store may hold no key outside the
    // known list.
    for (const auto& [key, value] : store.values())
        EXPECT_TRUE(std::find(std::begin(keys::kAll), std::end(keys::kAll), key) != std::end(keys::kAll)) << key;

    Launch again(store, folder);
    ASSERT_TRUE(again.Press("Canvas/MainMenu/Settings"));
    again.d.Frame();
    EXPECT_EQ(again.Caption("Canvas/SettingsPage/MusicVolume/Value"), "70%");
    EXPECT_EQ(again.Caption("Canvas/SettingsPage/ReduceMotion"), "REDUCE MOTION: ON");
    EXPECT_EQ(again.Caption("Canvas/SettingsPage/Fullscreen"), "FULL SCREEN: ON");
    EXPECT_TRUE(again.d.engine().scene().FindSingle<Menu>()->music) << "the switch, from \"MySound\"";
    // The music switch is off, so the themes stay silent; the effects play at
    // the quietest, never at 0, which is the switch's silence.
    AudioManager& t = again.table();
    for (Sound* s : t.musicSounds) EXPECT_EQ(s->volume, 0) << s->name;
    for (Sound* s : t.sfxSounds) EXPECT_GT(s->volume, 0) << s->name;
    // The page says 0%, yet the volume stays just above zero, below 0.01.
    for (Sound* s : t.sfxSounds) EXPECT_LT(s->volume, 0.01f) << s->name;
    // Switching the music back on brings out the stored volume, so 70% becomes 0.7 in the table.
    again.Press("Canvas/SettingsPage/Music");
    again.d.Frame();
    again.d.Frame();
    for (Sound* s : t.musicSounds) EXPECT_FLOAT_EQ(s->volume, 0.7f) << s->name;
}

}  // namespace
}  // namespace regrow
