/*
 * Checks the menu that shows one of three pages with matching title pictures, and the component
 * that hides or shows that menu through an animator and remembers the choice in the store. Tests
 * press the public methods or set the flags by hand, run frames, then read back pages, pictures,
 * sounds, animator state and the stored record. Page switches and the stored flag both lag behind
 * the press, so the number of frames between a press and a check matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/audio/audio.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"
#include "support/game_rigs.h"
#include "tapping/property_menu.h"
#include "tapping/property_menu_hide.h"

namespace regrow {
namespace {

// The property menu with its three pages, three titles, six title pictures,
// its animator, and a sound table that knows the title sound.
struct MenuWorld {
    test::TestWorld w;
    PropertyMenu* menu = nullptr;
    PropertyMenuHide* hider = nullptr;
    Animator* anim = nullptr;
    SceneObject *bag = nullptr, *shop = nullptr, *upgrades = nullptr;
    std::array<SceneObject*, 3> titles{};
    std::array<const Sprite*, 6> sprites{};

    MenuWorld() { Build(); }
    // The record goes into the store before Build(), so it is already there when the hider loads
    // its flag.
    explicit MenuWorld(const std::string& storedHide) {
        w.store.SetString(keys::MyHideMenuData, storedHide);
        Build();
    }
    void Build() {
        Scene& s = w.scene();
        s.BeginBuild();
        test::AddSoundTable(w, {"PropertyTitleSound"});

        SceneObject& root = s.Create("PropertyMenu");
        anim = &root.Add<Animator>();
        bag = &s.Create("Bag", &root);
        shop = &s.Create("Shop", &root);
        upgrades = &s.Create("Upgrades", &root);
        menu = &root.Add<PropertyMenu>();
        menu->inventory = bag;
        menu->shop = shop;
        menu->upgrades = upgrades;
        // Title t owns pictures 2t and 2t+1: the even one while its page is open, the odd one
        // while it is closed. With the shop open the three titles therefore show 1, 2 and 5.
        for (std::size_t i = 0; i < 6; ++i) {
            sprites[i] = &w.assets.Add<Sprite>("title_" + std::to_string(i));
            menu->titleSprites.push_back(sprites[i]);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            titles[i] = &s.Create("Title" + std::to_string(i), &root);
            titles[i]->Add<Image>();
            menu->titles.push_back(titles[i]);
        }
        hider = &s.Create("HideMenu").Add<PropertyMenuHide>();
        hider->propertyMenu = &root;
        hider->anim = anim;
        s.EndBuild();
    }

    void Frames(int n) { w.Frames(n, 0.02f); }
    // One letter per page in the order bag, shop, upgrades, with a dash for a hidden one, so "-S-"
    // means that the shop alone is open.
    std::string Pages() const {
        return std::string(bag->shownSelf() ? "B" : "-") + (shop->shownSelf() ? "S" : "-") +
               (upgrades->shownSelf() ? "U" : "-");
    }
    // A title whose picture is not among the six gives -1, so an unset picture cannot pass for
    // index 0.
    std::array<int, 3> Titles() const {
        std::array<int, 3> out{};
        for (std::size_t t = 0; t < 3; ++t) {
            out[t] = -1;
            for (std::size_t i = 0; i < 6; ++i)
                if (titles[t]->Get<Image>()->sprite == sprites[i]) out[t] = int(i);
        }
        return out;
    }
    int TitleSounds() const { return w.audio.PlayCount("PropertyTitleSound"); }
    // The result is optional, so a test has to check that a record was read before it looks at the
    // flag inside.
    std::optional<Data> Stored() const {
        return ReadRecord<Data>(w.store.GetString(keys::MyHideMenuData), RecordContext{}, keys::MyHideMenuData);
    }
};

TEST(PropertyMenuPages, TheUpgradesPageOpensOnTheFirstFrame) {
    MenuWorld m;
    EXPECT_TRUE(m.menu->upgradeOn);  // set when the component is created
    m.Frames(1);
    EXPECT_EQ(m.Pages(), "--U");
    EXPECT_EQ(m.Titles(), (std::array<int, 3>{1, 3, 4}));
    EXPECT_EQ(m.TitleSounds(), 0);
}

TEST(PropertyMenuPages, EachTitleShowsItsPageAtTheEndOfTheFrame) {
    struct Case {
        void (PropertyMenu::*press)();
        const char* pages;
        std::array<int, 3> titles;
    };
    const Case cases[] = {
        {&PropertyMenu::InventoryActive, "B--", {0, 3, 5}},
        {&PropertyMenu::ShopActive, "-S-", {1, 2, 5}},
        {&PropertyMenu::UpgradesActive, "--U", {1, 3, 4}},
    };
    MenuWorld m;
    m.Frames(1);
    int sounds = 0;
    // The sound is counted before the frame runs, which ties it to the press itself, while pages
    // and titles are read after the frame that applies them.
    for (const Case& c : cases) {
        for (int again = 0; again < 2; ++again) {  // pressing again changes nothing but the sound
            (m.menu->*c.press)();
            EXPECT_EQ(m.TitleSounds(), ++sounds);
            m.Frames(1);
            EXPECT_EQ(m.Pages(), c.pages);
            EXPECT_EQ(m.Titles(), c.titles);
        }
    }
    // The switch waits for the late step.
    m.menu->InventoryActive();
    // The loop ended on the upgrades page, and no frame has run since the bag was pressed, so
    // upgrades is still the open page.
    EXPECT_EQ(m.Pages(), "--U");
}

TEST(PropertyMenuPages, TheBagWinsOverTheShopAndTheShopOverTheUpgrades) {
    MenuWorld m;
    m.menu->bagOn = m.menu->shopOn = m.menu->upgradeOn = true;
    m.Frames(1);
    EXPECT_EQ(m.Pages(), "B--");
    // The winning page also clears the losing requests; left set, they could open another page
    // once the bag's flag is dropped.
    EXPECT_FALSE(m.menu->shopOn || m.menu->upgradeOn);
    m.menu->bagOn = false;
    m.menu->shopOn = m.menu->upgradeOn = true;
    m.Frames(1);
    EXPECT_EQ(m.Pages(), "-S-");
    EXPECT_EQ(m.Titles(), (std::array<int, 3>{1, 2, 5}));
}

// HideMenu() flips the flag, while ShowMenu() sets it to shown whatever it was before. The calls
// near the end separate the two: a second ShowMenu() in a row leaves hide false.
TEST(PropertyMenuHiding, ButtonsToggleAndShowThroughTheAnimator) {
    MenuWorld m;
    m.Frames(1);
    EXPECT_EQ(m.anim->currentState(), "PropertyMenuShow");
    EXPECT_TRUE(m.anim->GetBool("show"));

    m.hider->HideMenu();
    m.Frames(10);
    EXPECT_EQ(m.anim->currentState(), "PropertyMenuHide");
    EXPECT_FALSE(m.anim->GetBool("show"));
    // Ten frames of 0.02 s make about 0.2 s in the state. If each frame restarted the animation,
    // the time would stay near a single frame's 0.02 and fail the 0.1 limit.
    EXPECT_GT(m.anim->stateTime(), 0.1f);  // played every frame, yet never restarted

    m.hider->HideMenu();
    EXPECT_FALSE(m.hider->hide);
    m.hider->HideMenu();
    m.hider->ShowMenu();
    EXPECT_FALSE(m.hider->hide);
    m.hider->ShowMenu();
    EXPECT_FALSE(m.hider->hide);
    m.Frames(1);
    EXPECT_EQ(m.anim->currentState(), "PropertyMenuShow");
}

// Hiding and showing must keep the "show" parameter right even while the animator enters no state,
// which is why the state name stays empty throughout.
TEST(PropertyMenuHiding, ADisabledAnimatorStillGetsTheParameter) {
    MenuWorld m;
    m.anim->SetEnabled(false);
    m.hider->HideMenu();
    m.Frames(1);
    EXPECT_EQ(m.anim->currentState(), "");
    EXPECT_FALSE(m.anim->GetBool("show"));
    m.hider->ShowMenu();
    m.Frames(1);
    EXPECT_EQ(m.anim->currentState(), "");
    EXPECT_TRUE(m.anim->GetBool("show"));
}

TEST(PropertyMenuHiding, TheStoredFlagTrailsByOneFrameAndSurvivesARestart) {
    // With one frame after the press the store still holds the old false; with two it holds true.
    // The second world then has to start from whichever value was written.
    for (int framesAfterPress : {1, 2}) {
        MenuWorld first;
        first.Frames(1);
        first.hider->HideMenu();
        first.Frames(framesAfterPress);
        ASSERT_TRUE(first.Stored());
        EXPECT_EQ(first.Stored()->hide, framesAfterPress >= 2);

        // Just the stored string passes to the second world, so whatever it knows about the first
        // run came through the saved record.
        MenuWorld second(first.w.store.GetString(keys::MyHideMenuData));
        second.Frames(1);
        EXPECT_EQ(second.hider->hide, framesAfterPress >= 2);
        // The first store after loading keeps what was loaded.
        EXPECT_EQ(second.Stored()->hide, framesAfterPress >= 2);
        EXPECT_EQ(second.anim->currentState(), framesAfterPress >= 2 ? "PropertyMenuHide" : "PropertyMenuShow");
    }
}

}  // namespace
}  // namespace regrow
