/*
 * Resows a grown tree as another species and checks what it costs, what the tree keeps and which
 * controls show. The fixture grows one tree; a test then sets cash or prices, opens the menu with
 * the tree's own button and hands a named choice to UpgradePlant. Cash and prices are shared by
 * the whole world, so they must be set before that call. Frames then run the countdown in steps of
 * 0.25 s.
 */
#include <gtest/gtest.h>

#include "support/growth_world.h"

namespace regrow::test {
namespace {

// One adult tree in slot 0, watched by the resow rule alone.
struct ResowWorld : GrowthWorld {
    TreeSlot* tree = nullptr;
    explicit ResowWorld(int sp = 0) {
        withUpdate = false;
        for (auto& v : values) v.growTime = kDt;
        Start();
        for (auto& s : species) s.asset->growTime = 10;  // resown trees count down again
        // The starting species needs one frame to grow, so the single frame after planting leaves
        // an adult tree. The loop above gives every species 10 s, so this line has to follow it.
        species[static_cast<std::size_t>(sp)].asset->growTime = kDt;
        tree = &PlantIn(0, sp);
        Frames(1);
        for (auto* p : props) p->growTime = 10;
    }
    Button& UpgradeButton() { return *tree->button->Get<Button>(); }
    // UpgradePlant receives nothing but a button, so the species is picked by the name of the
    // object that carries it.
    Button& Choice(const char* name) {
        SceneObject& b = w.scene().Create(name, resow->updateMenu.get());
        return b.Add<Button>();
    }
};

TEST(ResowTest, MushroToWisteriaKeepsLevelAndOxygenThroughTheNewCountdown) {
    ResowWorld g;
    g.tree->grow->level = 2;
    g.Frames(1);
    g.cash->cash = 2500 + 1000;  // more than the price, so an overcharge shows
    g.resow->OpenUpdateMenu(g.UpgradeButton());
    EXPECT_TRUE(g.resow->menuActive);
    g.resow->UpgradePlant(g.Choice("Wisteria"));

    EXPECT_EQ(g.cash->cash, 1000.0);
    // The price paid is multiplied by the new species' factor: 2500 * 7.5 = 18750 for the next
    // resow.
    EXPECT_EQ(g.props[2]->plantValue, 2500 * 7.5);
    EXPECT_EQ(g.tree->grow->plant, g.species[2].asset);
    EXPECT_EQ(g.tree->grow->timer, 10.0f);
    EXPECT_EQ(g.tree->fill->fillAmount(), 1.0f);
    EXPECT_FALSE(g.resow->menuActive);
    EXPECT_FALSE(g.resow->updateMenu->shownSelf());

    // At 0.25 s a frame, 39 frames use 9.75 s of the 10 s and stop one frame short of the end.
    // Oxygen is compared with the reading just before the frame, so rounding from earlier frames
    // can't add up and an exact comparison holds.
    for (int f = 1; f <= 39; ++f) {
        const float before = g.oxygen->oxygenAffect;
        g.Frames(1);
        ASSERT_EQ(g.oxygen->oxygenAffect, before + 25.0f + 25.0f / 3.0f) << "frame " << f;
        ASSERT_EQ(g.tree->grow->level, 2);
        ASSERT_TRUE(g.tree->grow->plantGrowed);
    }
    EXPECT_FLOAT_EQ(g.tree->fill->fillAmount(), 0.25f / 10);
    EXPECT_EQ(g.tree->sapling->Get<Image>()->sprite, g.species[2].stages[0]);
    g.Frames(1);
    EXPECT_EQ(g.tree->grow->timer, 0.0f);
    EXPECT_EQ(g.tree->StageShown(), 2);
}

TEST(ResowTest, OnlyBetterSpeciesCanBeChosen) {
    struct Case {
        int from;
        const char* choice;
        int to;  // -1: refused
    };
    for (const Case c : {Case{0, "Sakura", 1}, Case{0, "WISTERIA", 2}, Case{1, "Wisteria", 2}, Case{1, "Sakura", -1},
                         Case{0, "Mushro", -1}, Case{2, "Wisteria", -1}, Case{2, "Sakura", -1}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + c.choice);
        ResowWorld g(c.from);
        // Enough for either price, so a refusal comes from the order of the species and not from
        // the cash.
        g.cash->cash = 1e6;
        g.resow->OpenUpdateMenu(g.UpgradeButton());
        g.resow->UpgradePlant(g.Choice(c.choice));
        const int now = c.to < 0 ? c.from : c.to;
        EXPECT_EQ(g.tree->grow->plant, g.species[static_cast<std::size_t>(now)].asset);
        EXPECT_EQ(g.resow->menuActive, c.to < 0) << "a refused choice leaves the menu open";
        EXPECT_EQ(g.cash->cash == 1e6, c.to < 0);
    }
}

TEST(ResowTest, TooLittleCashChangesNothing) {
    ResowWorld g;
    g.cash->cash = 249.99;
    g.resow->OpenUpdateMenu(g.UpgradeButton());
    g.resow->UpgradePlant(g.Choice("Sakura"));
    EXPECT_EQ(g.tree->grow->plant, g.species[0].asset);
    EXPECT_EQ(g.cash->cash, 249.99);
    EXPECT_EQ(g.props[1]->plantValue, 250.0);
    EXPECT_TRUE(g.resow->menuActive);
}

TEST(ResowTest, TheButtonShowsWhenTheNextSpeciesIsAffordable) {
    ResowWorld g;
    g.cash->cash = 249;
    g.Frames(1);
    EXPECT_FALSE(g.tree->button->shownSelf());
    g.cash->cash = 250;  // Sakura is in reach, Wisteria is not
    g.Frames(1);
    EXPECT_TRUE(g.tree->button->shownSelf());

    ResowWorld w(2);
    w.cash->cash = 1e9;
    for (int f = 0; f < 3; ++f) {
        // Shown by hand before the frame, so the rule has to hide it again and can't pass by
        // leaving it alone.
        w.tree->button->Show();
        w.Frames(1);
        EXPECT_FALSE(w.tree->button->shownSelf()) << "a Wisteria tree is never resown";
    }
}

TEST(ResowTest, TheMenuShowsCurrentPricesAndClosesThePalette) {
    ResowWorld g;
    g.props[1]->plantValue = 1250;
    g.Frames(1);
    EXPECT_EQ(g.resow->sakura->text, "1.25e3");
    EXPECT_EQ(g.resow->wisteria->text, "2.50e3");
    g.props[1]->plantValue = 6250;  // a resow raised it
    g.resow->wisteria->text = "";   // written over by someone else
    g.Frames(1);
    EXPECT_EQ(g.resow->sakura->text, "6.25e3");
    EXPECT_EQ(g.resow->wisteria->text, "2.50e3");
    g.plantSystem->paletteOpened = true;
    g.resow->OpenUpdateMenu(g.UpgradeButton());
    EXPECT_FALSE(g.plantSystem->paletteOpened);
}

TEST(ResowTest, AResownTreeComesBackAsItsNewSpecies) {
    ResowWorld g;
    g.cash->cash = 250;
    g.resow->OpenUpdateMenu(g.UpgradeButton());
    g.resow->UpgradePlant(g.Choice("Sakura"));
    g.Frames(3);
    g.Start();
    g.Frames(2);
    EXPECT_EQ(g.slots[0].grow->plant, g.species[1].asset);
    // At most five frames, 1.25 s of the 10 s countdown, have run, so the flag is true because it
    // was kept, not because the tree finished growing again.
    EXPECT_TRUE(g.slots[0].grow->plantGrowed);
}

}  // namespace
}  // namespace regrow::test
