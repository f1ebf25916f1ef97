/*
 * Checks the shipped menu as a player meets it: its sound table, its buttons and the way into a
 * new game. The scene tests press buttons by path and then step frames by hand, because sprites
 * and scene changes are looked at once a frame has run. RunScript instead feeds a text script to a
 * headless driver and returns what the dump commands print. The last test calls it three times
 * over one store, so a later run starts from what is stored by then.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/script.h"
#include "platform/store/memory_store.h"
#include "records/keys.h"
#include "platform/ui/ui.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

struct MenuRun : test::ShippedGame {
    MenuRun() : ShippedGame("Menu", 1, 1.0f / 60) {}
};

TEST(MenuContent, TheSoundTableHoldsSixEffectsThenTheFourThemes) {
    MenuRun r;
    auto* table = r.w.scene().FindSingle<AudioManager>();
    ASSERT_NE(table, nullptr);
    const char* names[] = {"ClickSound", "FailSound",    "TapSound", "ScreenChangeSound", "PropertyTitleSound",
                           "CoinSound",  "Unproductive", "Balanced", "Standart",          "Productive"};
    // A mismatch must end the test here, because the loop indexes entries 0 to 9 without looking
    // at the size again.
    ASSERT_EQ(table->sounds.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const Sound& s = table->sounds[i];
        EXPECT_EQ(s.name, names[i]);
        ASSERT_NE(s.clip, nullptr);
        EXPECT_EQ(s.clip, r.w.assets.Find<AudioClip>(names[i]));
        // Indices 0 to 5 are effects and 6 to 9 are themes, so CoinSound (5) must not loop and
        // Unproductive (6) must. The clip length has to agree: above five seconds for the themes,
        // five or less for the effects.
        EXPECT_EQ(s.loop, i >= 6) << s.name;
        EXPECT_EQ(s.clip->lengthSeconds > 5, i >= 6) << s.name;
    }
    EXPECT_EQ(table->sfxSounds.size(), 6u);
    EXPECT_EQ(table->object().parent(), nullptr);  // a root object, kept across loads
    EXPECT_TRUE(table->object().keptAcrossLoads());
}

TEST(MenuContent, FirstLaunchHidesContinueAndTheButtonsAreBound) {
    MenuRun r;
    // FindPath gives null for a hidden object, so the null checks in this test tell which panel is
    // showing.
    EXPECT_EQ(r.w.scene().FindPath("Canvas/MainMenu/Continue"), nullptr);  // hidden
    EXPECT_TRUE(r.Press("Canvas/MainMenu/Sfx"));
    r.w.Frames(1);
    auto* menu = r.w.scene().FindSingle<Menu>();
    // The flag is inverted: true means the effects are switched off, hence the sfx_off sprite.
    EXPECT_TRUE(menu->sfx);
    EXPECT_EQ(r.w.scene().FindPath("Canvas/MainMenu/Sfx")->Get<Image>()->sprite, r.w.assets.Find<Sprite>("sfx_off"));

    EXPECT_TRUE(r.Press("Canvas/MainMenu/Credits"));
    EXPECT_NE(r.w.scene().FindPath("Canvas/CreditsMenu"), nullptr);
    EXPECT_EQ(r.w.scene().FindPath("Canvas/MainMenu"), nullptr);
    EXPECT_TRUE(r.Press("Canvas/CreditsMenu/Back"));
    EXPECT_NE(r.w.scene().FindPath("Canvas/MainMenu"), nullptr);

    for (const char* link : {"Canvas/MainMenu/FB", "Canvas/MainMenu/IG", "Canvas/MainMenu/IN"}) r.Press(link);
    ASSERT_EQ(r.w.browser.opened().size(), 3u);
    for (const std::string& url : r.w.browser.opened()) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST(MenuContent, NewGameLoadsTheGameAndTheMenuComesBackWithOneTable) {
    MenuRun r;
    AudioManager* table = r.w.scene().FindSingle<AudioManager>();
    EXPECT_TRUE(r.Press("Canvas/MainMenu/NewGame"));
    r.w.Frames(1);
    EXPECT_EQ(r.w.engine.currentSceneIndex(), 1);
    r.w.Frames(10);
    // Comparing addresses shows that this is the very table the menu had, not one rebuilt for the
    // game scene.
    EXPECT_EQ(r.w.scene().FindSingle<AudioManager>(), table);

    r.w.engine.LoadScene("Menu");
    r.w.Frames(2);
    // A freshly loaded Menu comes with a sound table, which would make two beside the one that
    // survived. The old one has to win.
    EXPECT_EQ(r.w.scene().FindAll<AudioManager>().size(), 1u);
    EXPECT_EQ(r.w.scene().FindSingle<AudioManager>(), table);
    // The old continue option is gone; the new menu's stays as built.
    EXPECT_NE(r.w.scene().FindPath("Canvas/MainMenu/Continue"), nullptr);
}

// What a session script sees of NEW GAME, with and without a stored world.
std::string RunScript(MemoryStore& store, const char* text, int* status = nullptr) {
    HeadlessDriver d(store, 3);
    content::RegisterScenes(d.engine());
    d.LoadScene("0");
    auto script = ParseScript(text);
    // gtest's ASSERT macros return without a value, so they do not compile in a function that
    // returns a string; EXPECT does.
    EXPECT_FALSE(script.error);
    std::ostringstream out, err;
    int rc = d.Run(script.commands, out, err);
    if (status) *status = rc;
    d.engine().Shutdown();
    return out.str();
}

TEST(MenuContent, NewGameAsksBeforeErasingAStoredWorldAndStartsAtOnceWithoutOne) {
    MemoryStore store;
    // No stored game: the game scene starts on the press.
    std::string fresh = RunScript(store,
                                  "frames 5\n"
                                  "press Canvas/MainMenu/NewGame\n"
                                  "frames 3\n"
                                  "dump Canvas/ConfirmNewGame\n"
                                  "dump Canvas/CashText\n");
    // A hidden object would still print a line with shown=0, so the missing name means that the
    // scene has no such object.
    EXPECT_EQ(fresh.find("ConfirmNewGame"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("Canvas/CashText shown=1"), std::string::npos) << fresh;
    ASSERT_FALSE(store.GetString(keys::MyData).empty());
    // 777 is a marker: the check after KEEP IT would show if the record had been erased or
    // rewritten.
    store.SetString(keys::MyData, R"({"cashData":777.0})");

    // A stored game: the press asks, KEEP IT goes back with nothing erased.
    std::string kept = RunScript(store,
                                 "frames 5\n"
                                 "press Canvas/MainMenu/NewGame\n"
                                 "frames 2\n"
                                 "dump Canvas/ConfirmNewGame/Question\n"
                                 "dump Canvas/MainMenu\n"
                                 "press Canvas/ConfirmNewGame/Keep\n"
                                 "frames 2\n"
                                 "dump Canvas/ConfirmNewGame\n"
                                 "dump Canvas/MainMenu\n");
    // The whole output is compared, so order counts: question up and menu hidden, then the reverse
    // after KEEP IT.
    EXPECT_EQ(kept,
              "Canvas/ConfirmNewGame/Question shown=1 text=\"Erase your saved world?\"\n"
              "Canvas/MainMenu shown=0\n"
              "Canvas/ConfirmNewGame shown=0\n"
              "Canvas/MainMenu shown=1\n");
    EXPECT_EQ(store.GetString(keys::MyData), R"({"cashData":777.0})");

    // ERASE erases every key as NEW GAME always has, then starts afresh.
    int status = 0;
    std::string erased = RunScript(store,
                                   "frames 5\n"
                                   "press Canvas/MainMenu/NewGame\n"
                                   "frames 1\n"
                                   "press Canvas/ConfirmNewGame/Erase\n"
                                   "frames 3\n"
                                   "dump Canvas/CashText\n",
                                   &status);
    EXPECT_EQ(status, 0);
    // Matching the prefix lets a little income through, such as 0.03, while a surviving 777 would
    // fail.
    EXPECT_EQ(erased.rfind("Canvas/CashText shown=1 text=\"0.0", 0), 0u) << erased;  // a few frames of income
}

}  // namespace
}  // namespace regrow
