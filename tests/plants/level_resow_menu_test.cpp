/*
 * Runs the level rule and the resow rule side by side on one tree, to check that they share its
 * button and act as a single menu. Each test builds a MenuWorld with an adult tree, sets its level
 * and the cash, then steps a frame so that the rules see the change before anything is pressed.
 * After one half closes, another frame is stepped before the other half is looked at.
 */
#include <gtest/gtest.h>

#include "support/growth_world.h"

namespace regrow::test {
namespace {

// The game's arrangement: both rules on every tree share its one button, and
// the button opens one menu with a level half and a resow half.
struct MenuWorld : GrowthWorld {
    TreeSlot* tree = nullptr;
    // The flags and the one-frame grow times are set before Start, so the tree is adult after the
    // single Frames call. Only then do the assets and props get 10 s, so that a tree resown later
    // starts a real countdown instead of being adult at once.
    explicit MenuWorld(int sp = 0, bool replantFirstRule = false) {
        withPanel = true;
        replantFirst = replantFirstRule;
        for (auto& v : values) v.growTime = kDt;
        Start();
        tree = &PlantIn(0, sp);
        Frames(1);
        for (auto& s : species) s.asset->growTime = 10;
        for (auto* p : props) p->growTime = 10;
    }
    bool Press(SceneObject* o) { return o->Get<Button>()->Press(); }
    bool Open() { return Press(tree->button); }
    // The lookup has to find hidden objects too, because the tests read shownSelf on halves that
    // are closed.
    SceneObject* Half(const char* name) { return w.scene().FindPathAny(name); }
};

// Mushro seed 100: level 2 costs 180, Sakura 250, Wisteria 2500.
TEST(LevelResowMenuTest, TheButtonShowsWhileEitherFeatureIsAffordableInEitherRuleOrder) {
    struct Case {
        int species;
        int level;
        double cash;
        bool shown;
    };
    // Cash of 179 is below both the level price of 180 and the Sakura price of 250, while 180 pays
    // for the level alone. Wisteria's level 2 costs 2500 x 1.8 = 4500.
    const Case cases[] = {
        {0, 1, 179, false}, {0, 1, 180, true},  {0, 2, 250, true},   // Sakura affordable, level 3 (288) not
        {0, 3, 250, true},                                           // a level-3 tree can still be resown
        {0, 3, 249, false}, {2, 1, 4500, true}, {2, 3, 1e9, false},  // Wisteria: levels only
    };
    // Whichever rule runs last has the final say on the shared button, so a rule that hid it just
    // because its own offer is too dear would fail in one of the two orders.
    for (bool replantFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("species " + std::to_string(c.species) + " level " + std::to_string(c.level) + " cash " +
                         std::to_string(c.cash) + (replantFirst ? ", resow rule first" : ""));
            MenuWorld g(c.species, replantFirst);
            g.tree->grow->level = c.level;
            g.cash->cash = c.cash;
            g.Frames(2);
            EXPECT_EQ(g.tree->button->shownSelf(), c.shown);
        }
    }
}

TEST(LevelResowMenuTest, BothHalvesOpenAndCloseTogether) {
    MenuWorld g;
    g.cash->cash = 1000;
    g.Frames(1);
    ASSERT_TRUE(g.Open());
    EXPECT_TRUE(g.upgrades->menuActive && g.resow->menuActive);
    EXPECT_TRUE(g.Half("LevelMenu")->shownSelf() && g.Half("ResowMenu")->shownSelf());

    // Leaving the productive screen closes the resow half; the level half follows.
    g.resow->CloseUpdateMenu();
    g.Frames(1);
    EXPECT_FALSE(g.upgrades->menuActive);
    EXPECT_FALSE(g.Half("LevelMenu")->shownSelf());

    // A raise closes the level half; the resow half follows.
    ASSERT_TRUE(g.Open());
    ASSERT_TRUE(g.Press(g.upgrades->Level2.get()));
    EXPECT_EQ(g.tree->grow->level, 2);
    g.Frames(1);
    EXPECT_FALSE(g.resow->menuActive);
    EXPECT_FALSE(g.Half("ResowMenu")->shownSelf());
}

TEST(LevelResowMenuTest, TheMenuOffersOnlyWhatTheTreeCanTake) {
    struct Case {
        int species;
        int level;
        bool maxNote, sakura, wisteria, finalNote;
    };
    // Cash is no limit here, so only species and level decide. A level 3 Sakura gets the level
    // note and Wisteria as its one choice; a Wisteria has no species left to become.
    for (const Case c : {Case{0, 1, false, true, true, false}, Case{1, 3, true, false, true, false},
                         Case{2, 2, false, false, false, true}}) {
        SCOPED_TRACE("species " + std::to_string(c.species) + " level " + std::to_string(c.level));
        MenuWorld g(c.species);
        g.tree->grow->level = c.level;
        g.cash->cash = 1e9;
        g.Frames(1);
        ASSERT_TRUE(g.Open());
        EXPECT_EQ(g.panel->maxLevelNote->shownSelf(), c.maxNote);
        EXPECT_EQ(g.panel->sakuraChoice->shownSelf(), c.sakura);
        EXPECT_EQ(g.panel->wisteriaChoice->shownSelf(), c.wisteria);
        EXPECT_EQ(g.panel->finalSpeciesNote->shownSelf(), c.finalNote);
        if (c.maxNote) {
            EXPECT_FALSE(g.upgrades->Level2->shownSelf() || g.upgrades->Level3->shownSelf());
        }
    }
}

TEST(LevelResowMenuTest, AResowPuffsSmokeOverTheTree) {
    MenuWorld g;
    g.cash->cash = 250;
    g.Frames(1);
    auto puffs = [&] {
        int n = 0;
        for (SceneObject* r : g.w.scene().roots()) n += r->name == "Smoke" && r->shownSelf();
        return n;
    };
    ASSERT_TRUE(g.Open());
    g.Frames(1);
    EXPECT_EQ(puffs(), 0);
    ASSERT_TRUE(g.Press(g.panel->sakuraChoice.get()));
    EXPECT_EQ(g.tree->grow->plant, g.species[1].asset);
    g.Frames(1);
    EXPECT_EQ(puffs(), 1);
    // The resown tree has run one frame of its new 10 s, leaving 9.75.
    EXPECT_EQ(g.tree->grow->timer, 10 - GrowthWorld::kDt);

    // Closing without buying makes no smoke.
    g.cash->cash = 1e9;
    g.Frames(1);
    ASSERT_TRUE(g.Open());
    g.upgrades->CloseUpdateMenu();
    g.Frames(1);
    // The one puff is still that of the resow, less than a second old; a second one would make the
    // count 2.
    EXPECT_EQ(puffs(), 1);
}

}  // namespace
}  // namespace regrow::test
