/*
 * Sets the fill of the oxygen bar by hand and checks what the environment changer and its
 * followers make of it. The changer turns the fill into one of four states, swaps the general
 * picture and starts the theme of the state. Area pictures, panels and the lore label read that
 * state for themselves. Since the rig gives every list its own pictures, a wrong list or index
 * shows up as a wrong sprite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "environment/art_work_manager.h"
#include "environment/environment_changer.h"
#include "environment/lore.h"
#include "environment/zone_modify.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"
#include "support/game_rigs.h"

namespace regrow {
namespace {

using Env = EnvironmentChanger::Environment;
// Listed in the order of the Environment values, because the rig passes them on as `soundNames` by
// index.
const char* const kThemes[] = {"Unproductive", "Balanced", "Standart", "Productive"};

// The sound table with the four themes, the changer on "GameManager" and its
// three followers, each with its own distinct pictures.
struct EnvRig {
    test::TestWorld w;
    Image* fill = nullptr;
    Image* general = nullptr;
    Image* areas[3] = {};   // tap, productive, environment
    Image* panels[3] = {};  // tap, productive, environment
    Text* loreLabel = nullptr;
    EnvironmentChanger* env = nullptr;
    ArtWorkManager* art = nullptr;
    ZoneModify* zone = nullptr;
    LoreBehaviour* lores = nullptr;
    AudioSource* ownSource = nullptr;

    // Looks the name up before adding it, so asking twice gives the same sprite and pointers can
    // be compared.
    const Sprite* Pic(const std::string& name) {
        if (auto* s = w.assets.Find<Sprite>(name)) return s;
        return &w.assets.Add<Sprite>(name);
    }
    std::vector<const Sprite*> Pics(const std::string& stem, int n) {
        std::vector<const Sprite*> v;
        for (int i = 0; i < n; ++i) v.push_back(Pic(stem + std::to_string(i)));
        return v;
    }

    explicit EnvRig(float startFill, int loreLines = 4) {
        Scene& s = w.scene();
        s.BeginBuild();
        test::AddSoundTable(w, kThemes, true, "SoundTable");

        SceneObject& bar = s.Create("FrontImage");
        fill = &bar.Add<Image>();
        // The fill is set before the first frame, so a test can have the scene start in a state
        // other than the lowest.
        fill->SetFillAmount(startFill);
        SceneObject& view = s.Create("GeneralView");
        general = &view.Add<Image>();

        SceneObject& gm = s.Create("GameManager");
        ownSource = &gm.Add<AudioSource>();
        env = &gm.Add<EnvironmentChanger>();
        env->generalView = &view;
        env->oxygenBar = &bar;
        env->SetArtwork(Pics("general_view_", 4));
        env->soundNames = {kThemes[0], kThemes[1], kThemes[2], kThemes[3]};
        env->musics = {{"Calm", &w.assets.Add<AudioClip>("CalmClip")},
                       {"Storm", &w.assets.Add<AudioClip>("StormClip")}};

        const char* areaNames[] = {"TapBg", "ProdBg", "EnvBg"};
        ObjectRef areaObjs[3];
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = s.Create(areaNames[i]);
            areas[i] = &o.Add<Image>();
            areaObjs[i] = &o;
        }
        art = &s.Create("ArtWork").Add<ArtWorkManager>();
        art->tapArea = areaObjs[0];
        art->productiveArea = areaObjs[1];
        art->environmentArea = areaObjs[2];
        // The areas get three pictures each, while the panels and the general view get four:
        // Standart has no area picture of its own.
        art->tapAreaSprites = Pics("tap_bg_", 3);
        art->productiveAreaSprites = Pics("prod_bg_", 3);
        art->environmentAreaSprites = Pics("env_bg_", 3);

        zone = &s.Create("Zones").Add<ZoneModify>();
        const char* panelNames[] = {"TapPanel", "ProdPanel", "EnvPanel"};
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = s.Create(panelNames[i]);
            panels[i] = &o.Add<Image>();
            // The order of the panels matters: tap, productive, environment, matching the three
            // sprite lists below.
            zone->panels.push_back(&o);
        }
        zone->TapSprites = Pics("panel_tap_", 4);
        zone->ProSprites = Pics("panel_prod_", 4);
        zone->EnvSprites = Pics("panel_env_", 4);

        lores = &w.assets.Add<LoreBehaviour>("Lores");
        // A test may ask for fewer lines than there are states, to see what happens when a state
        // has no line.
        for (int i = 0; i < loreLines; ++i) lores->lores.push_back("line " + std::to_string(i));
        loreLabel = &s.Create("LoreText").Add<Text>();
        loreLabel->text = "authored";
        auto& lore = s.Create("Lore").Add<Lore>();
        lore.lore = lores;
        lore.loreText = loreLabel;
        s.EndBuild();
    }

    // Two frames by default, so that a follower which looks before the changer does in one frame
    // sees the new state in the next.
    void FramesAt(float f, int n = 2) {
        fill->SetFillAmount(f);
        w.Frames(n, 0.02f);  // one fixed step per frame
    }
    // Gives play and stop events as one list of words, so a test can check their order as well as
    // their number.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& e : w.audio.events())
            out.push_back((e.kind == RecordingAudio::Event::Play ? "play " : "stop ") + e.clip);
        return out;
    }
};

// The cases sit on both sides of each border. The borders are finer than a float: 0.2f is about
// 0.200000003 and counts as reached, while 0.45f is about 0.449999988 and does not. 0.75 is exact
// in a float and already belongs to Productive.
TEST(EnvironmentState, FillDecidesTheStateAndEveryFollowerShowsIt) {
    struct Case {
        float fill;
        Env state;
    };
    const Case cases[] = {
        {0.0f, Env::Unproductive},
        {0.19f, Env::Unproductive},
        {std::nextafter(0.2f, 0.0f), Env::Unproductive},
        {0.2f, Env::Balanced},  // the float nearest 0.2 lies above 0.2
        {0.449f, Env::Balanced},
        {0.45f, Env::Balanced},  // the float nearest 0.45 lies below 0.45
        {std::nextafter(0.45f, 1.0f), Env::Standart},
        {0.46f, Env::Standart},
        {0.749f, Env::Standart},
        {std::nextafter(0.75f, 0.0f), Env::Standart},
        {0.75f, Env::Productive},
        {1.0f, Env::Productive},
    };
    // The panel pictures are not in state order: Standart (2) shows picture 3 and Productive (3)
    // shows picture 2.
    const int panelIndex[] = {0, 1, 3, 2};
    EnvRig rig(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        rig.FramesAt(c.fill);
        const int v = static_cast<int>(c.state);
        EXPECT_EQ(rig.env->environment, c.state);
        EXPECT_EQ(rig.env->oxygenLevel, c.fill);
        EXPECT_EQ(rig.general->sprite, rig.env->Artwork()[v]);
        EXPECT_EQ(rig.panels[0]->sprite, rig.zone->TapSprites[panelIndex[v]]);
        EXPECT_EQ(rig.panels[1]->sprite, rig.zone->ProSprites[panelIndex[v]]);
        EXPECT_EQ(rig.panels[2]->sprite, rig.zone->EnvSprites[panelIndex[v]]);
        EXPECT_EQ(rig.loreLabel->text, "line " + std::to_string(v));
    }
}

// Ten frames in one state must give a single start, so the theme is tied to entering the state and
// not to being in it. The four stops come before the play; otherwise the new theme would be
// stopped as well.
TEST(EnvironmentState, EachThemeStartsOncePerLoadAfterStoppingAllFour) {
    EnvRig rig(0);
    rig.w.Frames(10, 0.02f);
    EXPECT_EQ(rig.Events(), (std::vector<std::string>{"stop Unproductive", "stop Balanced", "stop Standart",
                                                      "stop Productive", "play Unproductive"}));
    rig.w.audio.Clear();
    rig.FramesAt(0.3f, 10);
    EXPECT_EQ(rig.Events(), (std::vector<std::string>{"stop Unproductive", "stop Balanced", "stop Standart",
                                                      "stop Productive", "play Balanced"}));
    rig.w.audio.Clear();
    rig.FramesAt(0.1f, 10);  // back down: Balanced goes on playing
    // Both themes have had their one start in this load, so going down and up again gives neither
    // a stop nor a play.
    rig.FramesAt(0.3f, 10);
    EXPECT_TRUE(rig.Events().empty());
    // The jump from 0.3 to 0.8 passes over the Standart band within one frame, and a state that
    // was not seen starts no theme.
    rig.FramesAt(0.8f, 1);
    EXPECT_EQ(rig.w.audio.PlayCount("Productive"), 1);
    EXPECT_EQ(rig.w.audio.PlayCount("Standart"), 0);  // skipped over
}

// The changer must judge the fill before it starts any music, or the lowest theme would be heard
// first.
TEST(EnvironmentState, SceneLoadedInStandartStartsItsTheme) {
    EnvRig rig(0.5f);
    rig.w.Frames(1, 0.02f);
    EXPECT_EQ(rig.env->environment, Env::Standart);
    EXPECT_EQ(rig.w.audio.PlayCount("Standart"), 1);
    EXPECT_EQ(rig.w.audio.PlayCount("Unproductive"), 0);
}

// The area pictures have three indexes: Unproductive 0, Balanced 1, Productive 2. Standart changes
// nothing, so the same fill range can show different pictures: 0.5 after 0.3 keeps index 1, while
// 0.6 after 0.8 keeps index 2.
TEST(EnvironmentState, AreaPicturesKeepThePreviousStateThroughStandart) {
    EnvRig rig(0.5f);
    auto shows = [&](int index) {
        EXPECT_EQ(rig.areas[0]->sprite, rig.art->tapAreaSprites[index]);
        EXPECT_EQ(rig.areas[1]->sprite, rig.art->productiveAreaSprites[index]);
        EXPECT_EQ(rig.areas[2]->sprite, rig.art->environmentAreaSprites[index]);
    };
    rig.w.Frames(3, 0.02f);
    shows(0);  // loaded in Standart: the start value's pictures
    rig.FramesAt(0.3f, 3);
    shows(1);
    rig.FramesAt(0.5f, 3);
    shows(1);
    rig.FramesAt(0.8f, 3);
    shows(2);
    rig.FramesAt(0.6f, 3);
    shows(2);
    rig.FramesAt(0.1f, 3);
    shows(0);
}

// State 2 would need a third line, but the list ends at index 1. The label keeps the text of the
// state before it and is not emptied.
TEST(EnvironmentState, ShortLoreListLeavesTheLabel) {
    EnvRig rig(0, /*loreLines=*/2);
    rig.FramesAt(0.3f);
    EXPECT_EQ(rig.loreLabel->text, "line 1");
    rig.FramesAt(0.5f);
    EXPECT_EQ(rig.loreLabel->text, "line 1");
}

TEST(EnvironmentState, ChangeAudioSetsTheOwnClipWithoutPlaying) {
    EnvRig rig(0);
    // The first frame starts the opening theme; clearing afterwards leaves just the events that
    // ChangeAudio might cause.
    rig.w.Frames(1);
    rig.w.audio.Clear();
    rig.env->ChangeAudio("Storm");
    EXPECT_EQ(rig.ownSource->clip, rig.w.assets.Find<AudioClip>("StormClip"));
    // A name that is not among `musics` leaves the clip set before it in place.
    rig.env->ChangeAudio("Nothing");
    EXPECT_EQ(rig.ownSource->clip, rig.w.assets.Find<AudioClip>("StormClip"));
    EXPECT_FALSE(rig.ownSource->isPlaying());
    EXPECT_TRUE(rig.w.audio.events().empty());
    // The static instance points at the changer of the scene now running, which is how code
    // without a reference can reach it.
    EXPECT_EQ(EnvironmentChanger::instance.get(), rig.env);
}

}  // namespace
}  // namespace regrow
