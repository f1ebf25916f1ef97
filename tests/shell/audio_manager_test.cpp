/*
 * Checks the sound table: how it splits shared entries into effects and music, plays and stops
 * them by name, stores its record, and stays the one instance across scene loads. A helper builds
 * the same ten entries in a test world; the tests then run frames where needed and read back the
 * world's audio events, store and log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/record_json.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// Order matters: MakeTable takes indices 0 to 5 as effects at full volume and 6 to 9 as themes at
// half, and the tests rely on 7 being Balanced and 9 Productive.
const std::vector<std::string> kNames = {"ClickSound",         "FailSound", "TapSound",     "ScreenChangeSound",
                                         "PropertyTitleSound", "CoinSound", "Unproductive", "Balanced",
                                         "Standart",           "Productive"};

// Builds a full table (six effects, four themes) on its own root object.
AudioManager& MakeTable(test::TestWorld& w, SceneObject* continueOption = nullptr) {
    Scene& s = w.scene();
    s.BeginBuild();
    auto& table = s.Create("AudioManager").Add<AudioManager>();
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string& n = kNames[i];
        // A scene that builds the table again in the same world finds the clips from the first
        // time and reuses them.
        auto* clip = w.assets.Find<AudioClip>(n);
        if (!clip) clip = &w.assets.Add<AudioClip>(n);
        table.sounds.push_back(Sound{clip, n, i < 6 ? 1.0f : 0.5f, i >= 6});
    }
    table.continueOption = continueOption;
    s.EndBuild();
    return table;
}

int SourceCount(const SceneObject& o) {
    int n = 0;
    for (auto& c : o.components()) n += dynamic_cast<AudioSource*>(c.get()) != nullptr;
    return n;
}

TEST(SoundTable, SplitsEffectsFromMusicOverSharedEntries) {
    test::TestWorld w;
    AudioManager& t = MakeTable(w);
    ASSERT_EQ(t.sfxSounds.size(), 6u);
    ASSERT_EQ(t.musicSounds.size(), 4u);
    // The lists point into the sounds vector itself, so adding to it later could move the entries
    // and leave these pointers dangling.
    EXPECT_EQ(t.sfxSounds[0], &t.sounds[0]);
    EXPECT_EQ(t.musicSounds[0], &t.sounds[6]);
    EXPECT_EQ(SourceCount(t.object()), 10);
    EXPECT_TRUE(t.sounds[6].source->loop);
    EXPECT_EQ(t.sounds[6].source->clip, t.sounds[6].clip);
    EXPECT_EQ(AudioManager::instance.get(), &t);
}

TEST(SoundTable, PlayRestartsItsOneSourceAndStopMutesUntilTheNextPlay) {
    test::TestWorld w;
    AudioManager& t = MakeTable(w);
    w.Frames(1);
    t.Play("TapSound");
    t.Play("TapSound");
    EXPECT_EQ(w.audio.PlayCount("TapSound"), 2);
    EXPECT_EQ(SourceCount(t.object()), 10);  // the same source, restarted

    AudioSource* theme = t.sounds[7].source;
    t.Play("Balanced");
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_FLOAT_EQ(theme->volume(), 0.5f);
    t.Stop("Balanced");
    EXPECT_FALSE(theme->isPlaying());
    EXPECT_EQ(theme->volume(), 0);
    EXPECT_FLOAT_EQ(t.sounds[7].volume, 0.5f);  // the entry keeps its volume
    t.Play("Balanced");
    EXPECT_TRUE(theme->isPlaying());
    // Stop silenced the source itself, so Play has to bring the volume back from the entry.
    EXPECT_FLOAT_EQ(theme->volume(), 0.5f);
}

TEST(SoundTable, UnknownNamesOnlyLog) {
    test::TestWorld w;
    AudioManager& t = MakeTable(w);
    t.Play("Bark");
    t.Stop("Bark");
    t.Play("tapsound");  // names compare case-sensitively
    // Play and Stop word their messages differently: Play leaves no space after the name, Stop
    // does.
    EXPECT_TRUE(w.Logged("Barkis not found"));
    EXPECT_TRUE(w.Logged("Bark is not found"));
    EXPECT_TRUE(w.Logged("tapsoundis not found"));
    EXPECT_EQ(w.audio.events().size(), 0u);
}

TEST(SoundTable, FirstLaunchHidesContinueAndStoresTheRecordEveryFrame) {
    test::TestWorld w;
    SceneObject& option = w.scene().Create("Continue");
    AudioManager& t = MakeTable(w, &option);
    EXPECT_TRUE(t.first);
    w.Frames(1);
    EXPECT_FALSE(option.shownSelf());
    EXPECT_EQ(w.store.GetString(keys::MySoundAudio), t.myJsonSoundString);
    EXPECT_FALSE(t.myJsonSoundString.empty());
    EXPECT_GE(w.store.flushes(), 1);

    // A destroyed option is skipped.
    w.scene().Destroy(&option);
    w.Frames(2);
    // The table's handle to the option turns null once the object is destroyed, and the two frames
    // above ran without it.
    EXPECT_TRUE(t.continueOption.get() == nullptr);
}

TEST(SoundTable, StoredFlagDecidesTheContinueOption) {
    test::TestWorld w;
    Data d;
    d.first = false;
    std::string json;
    WriteRecord(d, json);
    w.store.SetString(keys::MySoundAudio, json);
    SceneObject& option = w.scene().Create("Continue");
    // Hidden beforehand, so that being shown afterwards must come from the table acting on the
    // stored false.
    option.Hide();
    AudioManager& t = MakeTable(w, &option);
    w.Frames(1);
    EXPECT_FALSE(t.first);
    EXPECT_TRUE(option.shownSelf());

    // The table never writes the loaded flag back itself.
    t.data.first = true;
    w.Frames(1);
    EXPECT_TRUE(ReadRecord<Data>(w.store.GetString(keys::MySoundAudio), {}, keys::MySoundAudio)->first);
}

TEST(SoundTable, ASecondTableRemovesItselfAndTheFirstKeepsPlayingAcrossLoads) {
    test::TestWorld w;
    AudioManager* first = nullptr;
    w.engine.AddScene("Menu", [&](Scene&) {
        // Runs on both loads of Menu but keeps only the pointer from the first, to compare with
        // the survivor.
        AudioManager& t = MakeTable(w);
        if (!first) first = &t;
    });
    w.engine.AddScene("Game", [](Scene&) {});
    w.engine.LoadScene(0);
    w.Frames(1);
    ASSERT_NE(first, nullptr);
    first->Play("Productive");

    w.engine.LoadScene("Game");
    w.Frames(1);
    w.engine.LoadScene("Menu");
    w.Frames(2);

    auto tables = w.scene().FindAll<AudioManager>();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0], first);
    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(SourceCount(first->object()), 10);
    EXPECT_TRUE(first->sounds[9].source->isPlaying());
    // One play in all: the theme went on through both loads and was not started again.
    EXPECT_EQ(w.audio.PlayCount("Productive"), 1);
}

}  // namespace
}  // namespace regrow
