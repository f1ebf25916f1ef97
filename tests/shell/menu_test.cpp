/*
 * Tests the Menu component in a small scene built by hand, without the shipped content. A button
 * call changes a switch in the menu; the next frame carries it to the button's sprite and to the
 * volumes in the shared sound table, and the store follows one frame later. The tests step frames
 * one at a time to pin that order. The rest cover the timed flag after StartGame, the erasing of
 * stored keys, and the panels and links.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// Builds the menu, its panels and an eight-entry sound table into the world it is given. The
// pointers lead to objects held by that world, so they must not be used after it is gone.
struct MenuScene {
    AudioManager* table = nullptr;
    Menu* menu = nullptr;
    SceneObject *mainPanel = nullptr, *credits = nullptr;
    Image *sfxImage = nullptr, *musicImage = nullptr;
    const Sprite *sfxOn, *sfxOff, *musicOn, *musicOff;

    explicit MenuScene(test::TestWorld& w) {
        sfxOn = &w.assets.Add<Sprite>("sfx_on");
        sfxOff = &w.assets.Add<Sprite>("sfx_off");
        musicOn = &w.assets.Add<Sprite>("music_on");
        musicOff = &w.assets.Add<Sprite>("music_off");
        Scene& s = w.scene();
        // Add hands back a component before its fields are filled in, so creating and wiring both
        // happen before EndBuild.
        s.BeginBuild();
        table = &s.Create("AudioManager").Add<AudioManager>();
        const char* names[] = {"ClickSound",         "FailSound", "TapSound",     "ScreenChangeSound",
                               "PropertyTitleSound", "CoinSound", "Unproductive", "Balanced"};
        for (int i = 0; i < 8; ++i) {
            auto* clip = w.assets.Find<AudioClip>(names[i]);
            // A clip the world already holds under this name is reused; a missing one is added.
            if (!clip) clip = &w.assets.Add<AudioClip>(names[i]);
            // Entries 0 to 5 are effects; 6 and 7, Unproductive and Balanced, are marked as
            // looping.
            table->sounds.push_back(Sound{clip, names[i], 1, i >= 6});
        }
        mainPanel = &s.Create("MainMenu");
        credits = &s.Create("Credits");
        credits->Hide();
        auto& sfxBut = s.Create("Sfx");
        sfxImage = &sfxBut.Add<Image>();
        auto& musicBut = s.Create("Music");
        musicImage = &musicBut.Add<Image>();
        menu = &s.Create("Menu").Add<Menu>();
        menu->mainMenu = mainPanel;
        menu->creditsMenu = credits;
        menu->sfxBut = &sfxBut;
        menu->musicBut = &musicBut;
        // The order matters: the "on" sprite comes first, the "off" sprite second.
        menu->sfxSprites = {sfxOn, sfxOff};
        menu->musicSprites = {musicOn, musicOff};
        s.EndBuild();
    }
};

// Reads back the switches as stored, not as the menu holds them. A record that cannot be read
// comes back as a default Data.
Data StoredSound(const test::TestWorld& w) {
    return ReadRecord<Data>(w.store.GetString(keys::MySound), {}, keys::MySound).value_or(Data{});
}

TEST(MainMenu, SwitchesAreAppliedToTheSharedEntriesEveryFrame) {
    test::TestWorld w;
    MenuScene m(w);
    w.Frames(1);
    EXPECT_EQ(m.sfxImage->sprite, m.sfxOn);
    EXPECT_EQ(m.musicImage->sprite, m.musicOn);

    m.menu->SfxButton();
    w.Frames(1);
    EXPECT_EQ(m.sfxImage->sprite, m.sfxOff);
    for (Sound* s : m.table->sfxSounds) EXPECT_EQ(s->volume, 0) << s->name;
    for (Sound* s : m.table->musicSounds) EXPECT_EQ(s->volume, 1) << s->name;
    // Play still starts the sound while effects are off; the silence comes from the entry's volume
    // of 0.
    m.table->Play("ClickSound");
    EXPECT_EQ(w.audio.events().back().volume, 0);  // inaudible

    // An effect started between frames is stopped by the next one.
    m.table->Play("TapSound");
    w.Frames(1);
    EXPECT_FALSE(m.table->sounds[2].source->isPlaying());

    // Effects go back on and music goes off in the same frame, which shows that the two switches
    // do not disturb each other.
    m.menu->SfxButton();
    m.menu->MusicButton();
    w.Frames(1);
    EXPECT_EQ(m.sfxImage->sprite, m.sfxOn);
    EXPECT_EQ(m.musicImage->sprite, m.musicOff);
    for (Sound* s : m.table->sfxSounds) EXPECT_EQ(s->volume, 1);
    for (Sound* s : m.table->musicSounds) EXPECT_EQ(s->volume, 0);
    m.table->Play("ClickSound");
    EXPECT_EQ(w.audio.events().back().volume, 1);
}

TEST(MainMenu, StoredSwitchesTrailByOneFrameAndComeBackAfterARestart) {
    std::string saved;
    {
        test::TestWorld w;
        MenuScene m(w);
        w.Frames(1);
        m.menu->MusicButton();
        w.Frames(1);
        EXPECT_FALSE(StoredSound(w).music);  // the frame's store came before the copy
        // The trace: the last frame stored music as false and then copied the pressed switch; this
        // frame stores the copy, true.
        w.Frames(1);
        EXPECT_TRUE(StoredSound(w).music);
        EXPECT_FALSE(StoredSound(w).sfx);
        EXPECT_EQ(m.menu->myJsonSoundString, w.store.GetString(keys::MySound));
        saved = w.store.GetString(keys::MySound);
    }
    test::TestWorld w;
    // The record has to be in the store before MenuScene is built, as on a real restart, so that
    // the menu starts from it.
    w.store.SetString(keys::MySound, saved);
    MenuScene m(w);
    w.Frames(1);
    EXPECT_TRUE(m.menu->music);
    EXPECT_FALSE(m.menu->sfx);
    EXPECT_EQ(m.musicImage->sprite, m.musicOff);
    EXPECT_TRUE(StoredSound(w).music);  // the first store already holds the loaded switches
}

TEST(MainMenu, AFirstLaunchKilledAfterOneFrameComesBackWithSoundOn) {
    test::TestWorld w;
    MenuScene m(w);
    w.Frames(1);
    Data stored = StoredSound(w);
    EXPECT_FALSE(stored.sfx) << "the record's own default (silenced) must not reach the store";
    EXPECT_FALSE(stored.music);
}

TEST(MainMenu, FirstActiveClearsTheFlagAfterFourSecondsOnlyWhileTheMenuLives) {
    {
        // No game scene to go to: the menu stays and its routine finishes.
        test::TestWorld w;
        MenuScene m(w);
        w.Frames(1);
        m.menu->StartGame();
        EXPECT_EQ(w.audio.PlayCount("ClickSound"), 1);
        // Set by hand so that the clearing of this second flag can be seen later.
        m.table->data.first = true;
        w.Frames(3, 1.0f / 3);  // 1 s
        EXPECT_TRUE(m.table->first);
        // Three steps gave 1 s; ten more of a third of a second make about 4.3 s in all, just past
        // the limit.
        w.Frames(10, 1.0f / 3);  // past 4 s
        EXPECT_FALSE(m.table->first);
        EXPECT_FALSE(m.table->data.first);
        // The store trails the flags, so one more frame runs before the record is read.
        w.Frames(1);
        EXPECT_FALSE(ReadRecord<Data>(w.store.GetString(keys::MySoundAudio), {}, keys::MySoundAudio)->first);
    }
    {
        test::TestWorld w;
        MenuScene* m = nullptr;
        std::unique_ptr<MenuScene> keep;
        // The scene's own builder creates the MenuScene, because the engine has to build it while
        // loading. The unique_ptr keeps the helper alive after the builder returns.
        w.engine.AddScene("Menu", [&](Scene&) {
            keep = std::make_unique<MenuScene>(w);
            m = keep.get();
        });
        w.engine.AddScene("Game", [](Scene&) {});
        // Indices follow the order of AddScene: Menu is 0 and Game is 1.
        w.engine.LoadScene(0);
        w.Frames(1);
        AudioManager* table = m->table;
        m->menu->StartGame();
        w.Frames(1);
        EXPECT_EQ(w.engine.currentSceneIndex(), 1);
        // Twenty steps make about 6.7 s, well past four, so a routine still running would have
        // cleared the flag.
        w.Frames(20, 1.0f / 3);
        EXPECT_TRUE(table->first);  // the routine ended with the menu
    }
}

TEST(MainMenu, NewGameErasesEveryKeyBeforeTheGameSceneLoads) {
    test::TestWorld w;
    // Starts as "unset" so that an erased record, read as empty, cannot be confused with a builder
    // that never ran.
    std::string cashAtLoad = "unset";
    MenuScene* m = nullptr;
    std::unique_ptr<MenuScene> keep;
    w.engine.AddScene("Menu", [&](Scene&) {
        keep = std::make_unique<MenuScene>(w);
        m = keep.get();
    });
    // The builder reads the store at the moment the game scene loads, which is when the old world
    // must already be gone.
    w.engine.AddScene("Game", [&](Scene&) { cashAtLoad = w.store.GetString(keys::MyData); });
    w.engine.LoadScene(0);
    w.Frames(1);
    w.store.SetString(keys::MyData, "{\"cashData\":5}");
    w.store.SetString(keys::MyTapData, "{\"tapCount\":9}");

    m->menu->NewGame();
    // Checked before any frame runs: the erasing happens inside NewGame itself and does not wait
    // for the scene change.
    EXPECT_EQ(w.store.GetString(keys::MyTapData), "");
    w.Frames(1);
    EXPECT_EQ(cashAtLoad, "");
    EXPECT_EQ(w.store.GetString(keys::MyTapData), "");
    // The sound table lives on and writes its record again.
    EXPECT_NE(w.store.GetString(keys::MySoundAudio), "");
}

TEST(MainMenu, PanelsAndLinks) {
    test::TestWorld w;
    MenuScene m(w);
    w.Frames(1);
    m.menu->CreditsMenuDisplay();
    EXPECT_TRUE(m.credits->shownSelf());
    EXPECT_FALSE(m.mainPanel->shownSelf());
    m.menu->MainMenu();
    EXPECT_FALSE(m.credits->shownSelf());
    EXPECT_TRUE(m.mainPanel->shownSelf());

    m.menu->faceURL = "https://pages.test/fb";
    m.menu->instagramURL = "file:///etc/passwd";
    m.menu->linkedinURL = "";
    m.menu->FB();
    m.menu->IG();
    m.menu->IN();
    // Of the three links one is opened; the file: address and the empty one are skipped. The click
    // still sounds for all of them: two panel calls and three links make 5.
    ASSERT_EQ(w.browser.opened().size(), 1u);
    EXPECT_EQ(w.browser.opened()[0], "https://pages.test/fb");
    EXPECT_EQ(w.audio.PlayCount("ClickSound"), 5);

    m.menu->DoneFirst();
    EXPECT_FALSE(m.table->first);
    EXPECT_FALSE(m.table->data.first);  // untouched
}

}  // namespace
}  // namespace regrow
