// What a new player is told, read the way a tester reads the screen: through
// the session script's dump.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "content/game_scene.h"
#include "economy/cash_system.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/script.h"
#include "platform/store/memory_store.h"
#include "shell/guide_progress.h"

namespace regrow {
namespace {

// One headless game driven by script text. The store is declared before the driver that uses it,
// so it is also destroyed after it.
struct Session {
    MemoryStore store;
    std::unique_ptr<HeadlessDriver> d;

    explicit Session(const char* scene = "Game") {
        d = std::make_unique<HeadlessDriver>(store, 3);
        content::RegisterScenes(d->engine());
        d->LoadScene(scene);
        // A few frames let the scene settle before a test reads it.
        Run("frames 3\n");
    }
    // Shuts the engine down while the driver and the store both still exist.
    ~Session() { d->engine().Shutdown(); }

    // Parses and runs a script and returns what it printed. A parse error or a nonzero result
    // fails the test, with the error output as the message.
    std::string Run(const std::string& text) {
        auto script = ParseScript(text);
        EXPECT_FALSE(script.error) << text;
        std::ostringstream out, err;
        EXPECT_EQ(d->Run(script.commands, out, err), 0) << err.str();
        return out.str();
    }
    // The dump line of one object, or "" when there is none.
    std::string Dump(const std::string& path) {
        std::string line = Run("dump " + path + "\n");
        // Drops the newline that ends the dump, so the line can be compared whole.
        return line.empty() ? line : line.substr(0, line.size() - 1);
    }
    // Builds the line expected of a visible object. Comparing it with Dump checks visibility and
    // wording together: path P with text GARDEN gives P shown=1 text="GARDEN".
    std::string Shown(const std::string& path, const std::string& text) {
        return path + " shown=1 text=\"" + text + "\"";
    }
    // An object that does not exist dumps as "" and so counts as not shown.
    bool IsShown(const std::string& path) { return Dump(path).find(" shown=1") != std::string::npos; }
    template <class T>
    T& Find() {
        return *d->engine().scene().FindSingle<T>();
    }
    // Reads the progress from the settings anew on each call, so it sees what the game has stored
    // there.
    int StepsDone() { return GuideProgress(d->settings()).stepsDone(); }
};

constexpr const char* kHint = "Canvas/StuckHint";
constexpr const char* kWords = "Canvas/GuideText";

TEST(NeverStuck, ARefusedOpenButtonOrAFruitlessTapSaysWhyAndMarksTheOpenTab) {
    struct Case {
        const char* name;
        const char* script;  // after opening one page's panel
        const char* said;    // "" : nothing said
    };
    // The bag is already open when each script runs. The first two cases provoke a message, and
    // the third is a touch that must stay silent.
    const Case cases[] = {
        {"shop refused while the bag is open",
         "press Canvas/PropertyMenu/TitleShop\nframes 2\npress Canvas/PropertyMenu/ShopPage/ShopButton\nframes 1\n",
         "Close the seed bag first"},
        {"a tap on the pile with the bag open, from another page",
         "press Canvas/PropertyMenu/TitleUpgrades\nframes 2\ntouch 540 1100\nframes 3\n",
         "The seed bag is open: close it to earn from taps"},
        {"a touch on the menu itself is no tap for cash", "touch 540 700\nframes 3\n", ""},
    };
    for (const Case& c : cases) {
        // A new session per case keeps one case's hint or open panel out of the next.
        Session s;
        s.Run("press Canvas/PropertyMenu/TitleBag\nframes 2\npress Canvas/PropertyMenu/BagPage/BagButton\nframes 2\n");
        EXPECT_TRUE(s.IsShown("Canvas/PropertyMenu/TitleBag/OpenMarker")) << c.name;
        EXPECT_FALSE(s.IsShown("Canvas/PropertyMenu/TitleShop/OpenMarker")) << c.name;
        // Taken after the bag is open, so the difference below covers the case's script alone.
        const double cash = s.Find<CashSystem>().cash;
        s.Run(c.script);
        if (*c.said) {
            EXPECT_EQ(s.Dump(kHint), s.Shown(kHint, c.said)) << c.name;
            EXPECT_TRUE(s.IsShown("Canvas/PropertyMenu/StuckPointer")) << c.name;
            EXPECT_FALSE(s.IsShown(kWords)) << c.name << ": one message at a time";
        } else {
            EXPECT_FALSE(s.IsShown(kHint)) << c.name;
        }
        // The rules stand: the shop stays shut and the tap earned nothing.
        EXPECT_FALSE(s.IsShown("Canvas/PropertyMenu/ShopPage/ShopPanel")) << c.name;
        // A gain below 0.5 is allowed, so the check does not demand an exactly unchanged balance.
        EXPECT_LT(s.Find<CashSystem>().cash - cash, 0.5) << c.name;
        // Long enough for the hint to disappear by itself; the silent case passes through the same
        // check.
        s.Run("wait 4\n");
        EXPECT_FALSE(s.IsShown(kHint)) << c.name << ": it goes once read";
    }

    Session s;  // the other way round
    s.Run(
        "press Canvas/PropertyMenu/TitleShop\nframes 2\npress Canvas/PropertyMenu/ShopPage/ShopButton\nframes 2\n"
        "press Canvas/PropertyMenu/TitleBag\nframes 2\npress Canvas/PropertyMenu/BagPage/BagButton\nframes 1\n");
    EXPECT_TRUE(s.IsShown("Canvas/PropertyMenu/TitleShop/OpenMarker"));
    EXPECT_EQ(s.Dump(kHint), s.Shown(kHint, "Close the seed shop first"));
    EXPECT_FALSE(s.IsShown("Canvas/PropertyMenu/BagPage/BagPanel"));
    // Pressing the shop's own button again closes it. The hint must go at once, without the wait
    // used in the loop above.
    s.Run("press Canvas/PropertyMenu/TitleShop\nframes 2\npress Canvas/PropertyMenu/ShopPage/ShopButton\nframes 2\n");
    EXPECT_FALSE(s.IsShown(kHint)) << "closed: nothing left to say";
    EXPECT_FALSE(s.IsShown("Canvas/PropertyMenu/TitleShop/OpenMarker"));
}

TEST(FirstRunGuide, OneStepAtATimeEachDismissedByDoingItAndKeptInTheSettings) {
    Session s;
    // Compares the whole dump line, so the words must be both right and visible.
    auto says = [&](const char* text) { return s.Dump(kWords) == s.Shown(kWords, text); };
    EXPECT_TRUE(says("Tap the garbage pile: every tap earns cash"));
    EXPECT_TRUE(s.IsShown("Canvas/GuidePointer"));
    // With the bag open TapFunction returns before paying, so the advice to tap must be hidden.
    s.Run("press Canvas/PropertyMenu/TitleBag\nframes 2\npress Canvas/PropertyMenu/BagPage/BagButton\nframes 2\n");
    EXPECT_FALSE(s.IsShown(kWords)) << "no word of tapping while taps earn nothing";
    // Closing the bag brings back the same advice, because hiding it did not complete the step.
    s.Run("press Canvas/PropertyMenu/BagPage/BagButton\nframes 2\npress Canvas/PropertyMenu/TitleUpgrades\nframes 2\n");
    EXPECT_TRUE(says("Tap the garbage pile: every tap earns cash"));
    s.Run("touch 540 1000\nframes 3\n");
    EXPECT_TRUE(says("Save up for an upgrade below: more cash for every tap"));
    // The first real tap completes one step, and the count is kept in the settings.
    EXPECT_EQ(s.StepsDone(), 1);

    // Enough for both the upgrade and the seed, so the test need not tap for them.
    s.Find<CashSystem>().cash = 1e4;
    s.Run("press Canvas/PropertyMenu/Upgrades/PerTap/Buy\nframes 2\n");
    EXPECT_TRUE(says("Open the SEED SHOP tab and buy a seed"));
    s.Run("press Canvas/PropertyMenu/TitleShop\nframes 2\npress Canvas/PropertyMenu/ShopPage/ShopButton\nframes 2\n");
    // A seed's Oxygen Affect, said in the rate's unit under it.
    for (const auto& [card, rise] : {std::pair{"0", "+1.80e4"}, {"1", "+5.40e4"}, {"2", "+9.00e4"}}) {
        // The second and third seeds give three and five times the first: 1.80e4, 5.40e4 and
        // 9.00e4.
        const std::string path = std::string("Canvas/ShopCards/SpeciesShop") + card + "/OxygenRise";
        EXPECT_EQ(s.Dump(path), s.Shown(path, std::string(rise) + " O2/sec each sec"));
    }
    s.Run(
        "press Canvas/ShopCards/SpeciesShop0/Buy\nframes 2\npress Canvas/PropertyMenu/ShopPage/ShopButton\nframes 2\n");
    EXPECT_TRUE(says("Go right to the garden to plant your seed"));
    EXPECT_TRUE(s.IsShown("Canvas/GuidePointer"));
    // Going to the garden changes the words but completes no step of its own; planting does.
    s.Run("press Canvas/TapRightArrow\nframes 2\n");
    EXPECT_TRUE(says("Press a free slot, then your seed"));
    s.Run("press ProductiveArea/SeedAreas/SeedArea0\nframes 2\n");
    EXPECT_FALSE(s.IsShown("Canvas/GuidePointer")) << "the palette is open: nothing to point at";
    s.Run("press Canvas/SeedPalette/Mushro\nframes 2\n");
    EXPECT_TRUE(says("Once grown, your tree adds oxygen every second"));
    // The four are the tap, the upgrade, the seed bought and the seed planted.
    EXPECT_EQ(s.StepsDone(), 4);
    // The bar's legend: the rate against the rate that fills the bar, and what trees add.
    EXPECT_EQ(s.Dump("Canvas/OxygenBar/TreesRise"), s.Shown("Canvas/OxygenBar/TreesRise", "trees +0.00 each sec"));

    // 1000 frames of 0.333 s make 333 s, about five and a half minutes.
    s.Run("frames 1000 0.333\n");  // five minutes and more: adult
    EXPECT_TRUE(says("Grown trees raise the O2/sec rate that fills the bar: at 20% the world changes"));
    // One grown tree adds the 1.80e4 promised on its shop card, where the legend read 0.00 before
    // it had grown.
    EXPECT_EQ(s.Dump("Canvas/OxygenBar/TreesRise"), s.Shown("Canvas/OxygenBar/TreesRise", "trees +1.80e4 each sec"));
    const std::string rate = s.Dump("Canvas/O2/O2Text");
    // Cuts out what lies between the quotes: the 6 skips the characters of text=" and rfind finds
    // the closing quote.
    const std::string figure = rate.substr(rate.find("text=\"") + 6, rate.rfind('"') - rate.find("text=\"") - 6);
    EXPECT_EQ(s.Dump("Canvas/OxygenBar/RateOfFull"),
              s.Shown("Canvas/OxygenBar/RateOfFull", figure + " of 8.00e8 O2/sec"));

    // Dividing by 7.5e-8 turns the share of the bar into an oxygen value of about 3.33e6. A
    // quarter lies past the 20% at which the world changes, which completes the last step.
    s.Find<OxygenAffect>().oxygenAffect = 0.25f / 7.5e-8f;  // a quarter of the bar: Balanced
    s.Run("frames 3\n");
    EXPECT_FALSE(s.IsShown(kWords)) << "the world changed: the guide is done";
    EXPECT_EQ(s.StepsDone(), 6);

    // Each step shows once: the next run of the game scene says nothing.
    s.Run("scene Game\nframes 3\n");
    EXPECT_FALSE(s.IsShown(kWords));
}

TEST(FirstRunGuide, NewGameStartsItAgainAndThePlayerCanTurnItOff) {
    Session s("Menu");
    // Starts with the guide finished, so that the 0 below can only come from pressing NEW GAME.
    GuideProgress(s.d->settings()).SetStepsDone(6);
    s.Run("press Canvas/MainMenu/NewGame\nframes 3\n");
    EXPECT_EQ(s.StepsDone(), 0);
    EXPECT_TRUE(s.IsShown(kWords));

    s.Run("press Canvas/HelpButton\nframes 1\n");
    EXPECT_EQ(s.Dump("Canvas/HelpPage/GuideSwitch/Text"), s.Shown("Canvas/HelpPage/GuideSwitch/Text", "GUIDE: ON"));
    s.Run("press Canvas/HelpPage/GuideSwitch\nframes 1\n");
    // The choice is stored as the text "0" in the settings, apart from the count of steps.
    EXPECT_EQ(s.d->settings().Get(GuideProgress::kOn), "0");
    EXPECT_EQ(s.Dump("Canvas/HelpPage/GuideSwitch/Text"), s.Shown("Canvas/HelpPage/GuideSwitch/Text", "GUIDE: OFF"));
    EXPECT_FALSE(s.IsShown(kWords));
    // A tap made while the guide is off must still complete the first step.
    s.Run("touch 540 1000\nframes 3\n");
    EXPECT_EQ(s.StepsDone(), 1) << "still followed, only not shown";
}

TEST(HelpPages, EachScreensQuestionMarkExplainsThatScreenAndLeavingItClosesThePage) {
    Session s;
    // The scripts build on each other in one session: the game starts on the tap screen, then goes
    // left, then back through the tap screen to the right.
    const char* screens[][2] = {{"", "TAP SCREEN"},
                                {"press Canvas/TapLeftArrow\n", "YOUR WORLD"},
                                {"press Canvas/EnvironmentArrow\nframes 1\npress Canvas/TapRightArrow\n", "GARDEN"}};
    for (const auto& [go, title] : screens) {
        s.Run(std::string(go) + "frames 2\npress Canvas/HelpButton\nframes 1\n");
        EXPECT_EQ(s.Dump("Canvas/HelpPage/Title"), s.Shown("Canvas/HelpPage/Title", title));
        // The page is closed before the next script runs, so each title read belongs to a newly
        // opened page.
        s.Run("press Canvas/HelpPage/Close\nframes 1\n");
        EXPECT_FALSE(s.IsShown("Canvas/HelpPage")) << title;
    }
    // Returns from the garden through the tap screen to the world screen and keeps the dump of the
    // page's body, in which the words below are searched.
    const std::string world = s.Run(
        "press Canvas/ProductiveArrow\nframes 1\npress Canvas/TapLeftArrow\nframes 1\n"
        "press Canvas/HelpButton\nframes 1\ndump Canvas/HelpPage/Body\n");
    for (const char* word : {"O2/sec", "8.00e8", "20%", "CASH NEEDED", "wood", "cabin"})
        EXPECT_NE(world.find(word), std::string::npos) << word;
    // The page is left open on purpose; changing the screen must close it without a press on
    // Close.
    s.Run("press Canvas/EnvironmentArrow\nframes 2\n");
    EXPECT_FALSE(s.IsShown("Canvas/HelpPage")) << "it explained the screen that was left";
}

}  // namespace
}  // namespace regrow
