/*
 * Checks the level rule without the resow rule: when the tree's button shows, what the menu
 * offers, and what a raise costs. The tests set cash and level directly, step a frame so that
 * prices and button follow, then call OpenUpdateMenu and UpgradeTree with the button that would
 * have been pressed. The menu remembers the tree between those two calls, so it must be opened
 * first.
 */
#include <gtest/gtest.h>

#include "support/growth_world.h"

namespace regrow::test {
namespace {

// A world with one adult Mushro tree (seed price 100) in slot 0, watched by
// the level rule alone.
struct LevelWorld : GrowthWorld {
    TreeSlot* tree = nullptr;
    LevelWorld() {
        withReplant = false;
        // Only species 0 becomes adult in one frame; a tree of another species planted here is
        // still growing.
        values[0].growTime = kDt;
        Start();
        tree = &PlantIn(0, 0);
        Frames(1);
    }
    Button& UpgradeButton() { return *tree->button->Get<Button>(); }
    Button& LevelButton(const char* name) {
        SceneObject* item = w.scene().FindPathAny(std::string("LevelMenu/") + name);
        // UpgradeTree takes a Button, so a menu item that has none is given one.
        if (!item->Get<Button>()) item->Add<Button>();
        return *item->Get<Button>();
    }
    // The factors are widened from float as in the game's prices, so level 2 is 179.99999523162842
    // and not 180. With a plain 1.8 the exact cash comparisons would fail.
    double L2() const { return 100 * static_cast<double>(1.8f); }
    double L3() const { return L2() * static_cast<double>(1.6f); }
};

TEST(LevelTest, RaisingLevelsCostsExactlyTheShownPrices) {
    LevelWorld g;
    g.cash->cash = g.L2();
    g.Frames(1);
    EXPECT_TRUE(g.tree->button->shownSelf()) << "affordable at exactly the price";

    g.upgrades->OpenUpdateMenu(g.UpgradeButton());
    EXPECT_TRUE(g.upgrades->menuActive);
    EXPECT_TRUE(g.upgrades->updateMenu->shownSelf());
    EXPECT_TRUE(g.upgrades->Level2->shownSelf());
    EXPECT_FALSE(g.upgrades->Level3->shownSelf());
    EXPECT_EQ(g.upgrades->Level2->Get<Image>()->sprite, g.species[0].levels[0]);
    // The label is rounded to two decimals; the amount charged is not.
    EXPECT_EQ(g.upgrades->level2->text, "180.00");

    g.cash->cash = g.L2() + 100;  // so that an overcharge shows, and short of level 3
    g.upgrades->UpgradeTree(g.LevelButton("Level2"));
    EXPECT_EQ(g.cash->cash, 100.0);
    EXPECT_EQ(g.tree->grow->level, 2);
    EXPECT_FALSE(g.upgrades->menuActive);
    EXPECT_FALSE(g.upgrades->updateMenu->shownSelf());
    g.Frames(1);
    EXPECT_EQ(g.tree->grow->growState, GrowState::level2);
    EXPECT_FALSE(g.tree->button->shownSelf());

    // One above the price, so exactly 1 must remain after the raise.
    g.cash->cash = g.L3() + 1;
    g.Frames(1);
    EXPECT_TRUE(g.tree->button->shownSelf());
    g.upgrades->OpenUpdateMenu(g.UpgradeButton());
    EXPECT_FALSE(g.upgrades->Level2->shownSelf());
    EXPECT_TRUE(g.upgrades->Level3->shownSelf());
    EXPECT_EQ(g.upgrades->Level3->Get<Image>()->sprite, g.species[0].levels[1]);
    g.upgrades->UpgradeTree(g.LevelButton("Level3"));
    EXPECT_EQ(g.cash->cash, 1.0);
    EXPECT_EQ(g.tree->grow->level, 3);
    g.Frames(1);
    EXPECT_EQ(g.tree->AdultPicture(), g.species[0].levels[1]);
}

TEST(LevelTest, RefusedRaisesChangeNothingAndKeepTheMenuOpen) {
    // A negative cashLess means plenty of money: -1e9 puts the cash a billion above the price, so
    // only the level can be the reason for refusal.
    struct Case {
        int level;
        const char* button;
        double cashLess;  // how far below the price the cash is
    };
    // Too poor; the wrong step for the tree's level; a level-3 tree must
    // never be sold back down to 2.
    for (const Case c : {Case{1, "Level2", 0.01}, Case{1, "Level3", -1e9}, Case{2, "Level2", -1e9},
                         Case{2, "Level3", 0.01}, Case{3, "Level2", -1e9}, Case{3, "Level3", -1e9}}) {
        SCOPED_TRACE(std::string(c.button) + " on level " + std::to_string(c.level));
        LevelWorld g;
        g.tree->grow->level = c.level;
        g.Frames(1);
        const double price = std::string(c.button) == "Level2" ? g.L2() : g.L3();
        g.cash->cash = price - c.cashLess;
        // Calling the operation directly opens the menu even for a tree whose button would be
        // hidden, such as one at level 3.
        g.upgrades->OpenUpdateMenu(g.UpgradeButton());
        g.upgrades->UpgradeTree(g.LevelButton(c.button));
        EXPECT_EQ(g.cash->cash, price - c.cashLess);
        EXPECT_EQ(g.tree->grow->level, c.level);
        EXPECT_TRUE(g.upgrades->menuActive);
    }
}

TEST(LevelTest, TheButtonShowsOnlyForAnAffordableAdultBelowLevelThree) {
    LevelWorld g;
    TreeSlot& young = g.PlantIn(1, 1);
    g.cash->cash = 1e12;
    g.Frames(2);
    EXPECT_FALSE(young.button->shownSelf()) << "a growing tree, however rich the player";
    EXPECT_TRUE(g.tree->button->shownSelf());

    g.tree->grow->level = 3;
    // Several frames are checked one by one, so a button that flickers back on is caught.
    for (int f = 0; f < 3; ++f) {
        g.Frames(1);
        EXPECT_FALSE(g.tree->button->shownSelf());
    }

    // A dearer seed makes the next level dearer: the button may hide again.
    g.tree->grow->level = 1;
    g.cash->cash = g.L2();
    g.Frames(1);
    EXPECT_TRUE(g.tree->button->shownSelf());
    g.props[0]->plantValue = 350;
    // The seed at 350 puts level 2 at about 630, far above the cash of about 180. Two frames let
    // the tree take the new price and the button follow it, whichever is worked out first.
    g.Frames(2);
    EXPECT_FALSE(g.tree->button->shownSelf());
}

TEST(LevelTest, OpeningTheMenuClosesTheSeedPalette) {
    LevelWorld g;
    // The flag is set by hand; no seed area is pressed here.
    g.plantSystem->paletteOpened = true;
    g.upgrades->OpenUpdateMenu(g.UpgradeButton());
    EXPECT_FALSE(g.plantSystem->paletteOpened);
}

}  // namespace
}  // namespace regrow::test
