/*
 * Tests planting from the palette and the saving and loading of the planting record. PlantWorld
 * builds a small productive screen; a test fills the bag, presses a seed area to open the palette
 * for it, then chooses a species. A successful choice moves the tree out of its area, spends one
 * seed and removes the area, while a refused one must leave all of that alone. The later tests
 * start from a prepared store and compare three things: the record that was loaded, the live
 * record, and the text written back to the store after a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/species.h"
#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "economy/check_seed.h"
#include "plants/plant_system.h"
#include "plants/resow_system.h"
#include "plants/seed_button.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "support/test_world.h"
#include "tapping/screen_manager.h"

namespace regrow {
namespace {

const std::string kWisteria = "W\u0131ster\u0131a";

// The productive screen with `areas` seed areas, the palette (one button
// per species), the bag and the shop. The screen starts productive.
struct PlantWorld {
    test::TestWorld w;
    std::array<Plant*, 3> plants{};
    PlantSystem* ps = nullptr;
    Inventory* bag = nullptr;
    ShopEvents* shop = nullptr;
    ScreenManager* screen = nullptr;
    ResowSystem* resow = nullptr;
    SceneObject *palette = nullptr, *holder = nullptr, *resowMenu = nullptr;
    Text* message = nullptr;
    std::vector<Button*> areaButtons;
    std::vector<SceneObject*> trees;
    std::array<Button*, 3> seedButtons{};

    // A null `saved` gives a new game; otherwise the world starts from the given store. `areas`
    // may be smaller than the number of slots, as the record lists have an entry for each slot
    // whether or not an area exists for it.
    explicit PlantWorld(int areas = 3, const MemoryStore* saved = nullptr) {
        w.StoreFrom(saved);
        plants = species::Ensure(w.assets);
        Scene& s = w.scene();
        s.BeginBuild();
        screen = &s.Create("DisplayHolder").Add<ScreenManager>();
        bag = &s.Create("Bag").Add<Inventory>();
        shop = &s.Create("Shop").Add<ShopEvents>();
        resowMenu = &s.Create("ResowMenu");
        resow = &s.Create("Resow").Add<ResowSystem>();
        resow->updateMenu = resowMenu;
        holder = &s.Create("PlantedSeeds");
        palette = &s.Create("Palette");
        palette->Hide();
        message = &s.Create("NoSeed").Add<Text>();
        message->object().Hide();

        ps = &s.Create("PlantSystem").Add<PlantSystem>();
        ps->selectionPanel = palette;
        ps->seedErrorMessage = message;
        ps->plantedSeedHolder = holder;
        // These are the same picture pointers that the palette buttons get below. A choice whose
        // picture is not in this list plants nothing.
        for (Plant* p : plants) ps->sprites.push_back(p->seedSpriteArt);
        for (std::size_t k = 0; k < PlantSystem::kSlots; ++k) ps->openSeeds.push_back(false);

        SceneObject& areaParent = s.Create("SeedAreas");
        for (int k = 0; k < areas; ++k) {
            SceneObject& a = s.Create("SeedArea" + std::to_string(k), &areaParent);
            Button& b = a.Add<Button>();
            b.Bind(ps, &PlantSystem::OpenChoosePalette);
            a.Add<SeedButton>();
            a.Add<CheckSeed>().slotIndex = k;
            // The tree starts as a child of its seed area. Planting has to move it to the holder,
            // since the area is destroyed afterwards and would take its children along.
            SceneObject& tree = s.Create("PlantedSeed", &a);
            tree.Add<Image>();
            areaButtons.push_back(&b);
            trees.push_back(&tree);
            // The two lists run in parallel: entry k of `holders` is the tree inside entry k of
            // `seedAreas`.
            ps->seedAreas.push_back(&a);
            ps->holders.push_back(&tree);
        }
        for (int k = 0; k < 3; ++k) {
            SceneObject& item = s.Create(plants[k]->plantName, palette);
            item.Add<Image>().sprite = plants[k]->seedSpriteArt;
            seedButtons[k] = &item.Add<Button>();
            seedButtons[k]->Bind(ps, &PlantSystem::PlantSeed);
        }
        s.EndBuild();
        // The palette closes on any frame in which another screen is shown, so this has to come
        // before the first frame.
        screen->ChangeToProductive();
        // A frame of zero length lets the components start without moving any timer.
        w.Frames(1, 0);
    }
    // Names and counts are parallel lists, and the shop keeps the total over all species, so the
    // three are changed together.
    void Give(const std::string& name, int count) {
        bag->seedNames.push_back(name);
        bag->seedCounts.push_back(count);
        shop->itemCount += count;
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    void Press(Button* b) { ASSERT_TRUE(b->Press()); }
    // Straight to the operation: a finger cannot reach the species buttons
    // of a closed palette, but the operation must still refuse.
    void Choose(int species) { ps->PlantSeed(*seedButtons[species]); }
    // Parses what is really in the store, not the live record. It uses this world's assets, so the
    // species pointers in the result can be compared with `plants`.
    std::optional<PlantedTrees> Stored() const {
        return ReadRecord<PlantedTrees>(w.store.GetString(keys::myJsonSeeds),
                                        RecordContext{&w.assets, nullptr, nullptr}, keys::myJsonSeeds);
    }
};

TEST(Planting, NewGameStoresAFullSizedRecordAndRestoresNothing) {
    PlantWorld s;
    EXPECT_FALSE(s.ps->loadedData);
    ASSERT_EQ(s.ps->isUnlocked.size(), 15u);
    for (bool b : s.ps->isUnlocked) EXPECT_FALSE(b);
    EXPECT_EQ(s.ps->areaTagName, "PlantArea");
    EXPECT_EQ(s.ps->seedTagName, "PlantItem");
    auto first = s.Stored();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->isUnlocked.size(), 15u);
    EXPECT_EQ(first->currentGrowTime.size(), 15u);
    EXPECT_EQ(first->level.size(), 15u);
    EXPECT_TRUE(first->openSeeds.empty());  // the component's list reaches the record a frame later
    s.w.Frames(1, 0);
    EXPECT_EQ(s.Stored()->openSeeds.size(), 15u);
    // Shared storage means that a change made through the component's list is at once in the
    // record that gets saved.
    EXPECT_TRUE(s.ps->data.openSeeds.SameStorage(s.ps->openSeeds));
    EXPECT_TRUE(s.ps->data.isUnlocked.SameStorage(s.ps->isUnlocked));
    // Writing to the store is not enough; it must also have been flushed, at least once for each
    // of the two frames.
    EXPECT_GE(s.w.store.flushes(), 2);
}

TEST(Planting, PlantingRevealsTheTreeAndTakesOneSeed) {
    PlantWorld s;
    // Sakura goes in first, so Mushro is the second entry. Planting one Mushro turns the counts
    // {1, 2} into {1, 1} and the shop's total from 3 into 2.
    s.Give("Sakura", 1);
    s.Give("Mushro", 2);
    s.w.Frames(1, 0);
    EXPECT_TRUE(s.ps->canPlant);
    s.Press(s.areaButtons[1]);
    EXPECT_TRUE(s.ps->paletteOpened);
    EXPECT_TRUE(s.palette->shownSelf());
    EXPECT_EQ(s.ps->tempObj.get(), s.trees[1]);
    EXPECT_EQ(s.ps->tempBtn.get(), &s.areaButtons[1]->object());
    s.Press(s.seedButtons[0]);  // the palette is open, so a finger reaches it

    SceneObject* tree = s.trees[1];
    EXPECT_TRUE(tree->shownSelf());
    EXPECT_EQ(tree->parent(), s.holder);
    EXPECT_EQ(tree->Get<Image>()->sprite, s.plants[0]->seedSpriteArt);
    EXPECT_EQ(tree->size, s.plants[0]->seedSpriteArt->nativeSize);
    EXPECT_EQ(s.bag->seedCounts.vec(), (std::vector<int>{1, 1}));
    EXPECT_EQ(s.shop->itemCount, 2);
    EXPECT_EQ(s.ps->plantedSeedCount, 1);
    EXPECT_FALSE(s.ps->paletteOpened);
    EXPECT_FALSE(s.palette->shownSelf());
    EXPECT_FALSE(s.message->object().shownSelf());

    // An ObjectRef turns false once its object is destroyed, so it can still be tested after the
    // frame, when a plain pointer could not.
    ObjectRef area = &s.areaButtons[1]->object();
    s.w.Frames(1, 0);
    EXPECT_FALSE(area);               // the seed-area button is gone
    EXPECT_FALSE(tree->destroyed());  // the tree was moved out first
    EXPECT_TRUE(tree->IsLive());
}

TEST(Planting, RefusedPressesChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> bag;
        bool openPalette;
        int species;
        bool message;
    };
    // The message belongs to an empty bag or a closed palette, the latter even when a seed is
    // there. If the bag has entries but none that fits, the choice is refused silently and the
    // palette stays open.
    const Case cases[] = {
        {"empty bag", {}, true, 0, true},
        {"palette not open", {{"Mushro", 1}}, false, 0, true},
        {"no entry for this species", {{"Sakura", 2}}, true, 0, false},
        {"no seeds of this species left", {{"Mushro", 0}, {"Sakura", 1}}, true, 0, false},
        {"dotted-i Wisteria is another name", {{"Wisteria", 1}}, true, 2, false},
    };
    for (const Case& c : cases) {
        PlantWorld s;
        for (const auto& [name, n] : c.bag) s.Give(name, n);
        s.w.Frames(1, 0);
        if (c.openPalette) s.Press(s.areaButtons[0]);
        const std::vector<int> before = s.bag->seedCounts.vec();
        const int items = s.shop->itemCount;
        s.Choose(c.species);
        EXPECT_EQ(s.bag->seedCounts.vec(), before) << c.what;
        EXPECT_EQ(s.shop->itemCount, items) << c.what;
        EXPECT_FALSE(s.trees[0]->shownSelf()) << c.what;
        EXPECT_EQ(s.trees[0]->parent(), &s.areaButtons[0]->object()) << c.what;
        EXPECT_EQ(s.ps->paletteOpened, c.openPalette) << c.what;
        EXPECT_EQ(s.message->object().shownSelf(), c.message) << c.what;
        if (c.message) {
            EXPECT_EQ(s.message->text, "YOU DON'T HAVE ANY SEED!");
        }
        // Removal of a seed area shows up a frame later, so one more frame is needed to prove that
        // the area was kept.
        s.w.Frames(1, 0);
        EXPECT_TRUE(s.areaButtons[0]->object().IsLive()) << c.what;
    }
}

TEST(Planting, PictureNotAmongTheSpriteListPlantsNothing) {
    PlantWorld s;
    s.Give("Mushro", 1);
    s.w.Frames(1, 0);
    s.Press(s.areaButtons[0]);
    // The button's name and the bag still fit Mushro; only the picture is swapped, for a growth
    // stage that is not in the sprite list.
    s.seedButtons[0]->object().Get<Image>()->sprite = s.plants[0]->growSpriteImages[0];
    s.Choose(0);
    EXPECT_EQ(s.bag->seedCounts[0], 1);
    EXPECT_TRUE(s.ps->paletteOpened);
    EXPECT_FALSE(s.trees[0]->shownSelf());
}

TEST(Planting, NoSeedMessageHidesThreeSecondsAfterTheFirstStart) {
    PlantWorld s;
    s.Choose(0);
    s.w.Frames(15, 0.1f);  // 1.5 s
    // This second refusal, at 1.5 s, starts its own three seconds, which would last until 4.5 s.
    // The message still goes at 3 s, because the first routine is neither stopped nor extended.
    s.Choose(1);
    EXPECT_TRUE(s.message->object().shownSelf());
    s.w.Frames(14, 0.1f);  // 2.9 s
    EXPECT_TRUE(s.message->object().shownSelf());
    // The two steps reach 3.1 s. Checking at 2.9 and 3.1 keeps clear of the limit, where adding up
    // 0.1f could land on either side.
    s.w.Frames(2, 0.1f);  // past 3 s: the first routine hides it
    EXPECT_FALSE(s.message->object().shownSelf());
}

TEST(Planting, LeavingTheProductiveScreenClosesThePaletteThatFrame) {
    PlantWorld s;
    s.Press(s.areaButtons[0]);
    s.w.Frames(1, 0);
    EXPECT_TRUE(s.ps->paletteOpened);
    s.screen->ChangeToTap();
    s.w.Frames(1, 0);
    EXPECT_FALSE(s.ps->paletteOpened);
    EXPECT_FALSE(s.palette->shownSelf());
}

TEST(Planting, SecondSeedAreaRetargetsThePalette) {
    PlantWorld s;
    s.Give(kWisteria, 1);
    s.w.Frames(1, 0);
    s.Press(s.areaButtons[0]);
    // The palette is still open for area 0 and is not closed in between; the last area pressed is
    // the one that gets the tree.
    s.Press(s.areaButtons[2]);
    s.Choose(2);
    s.w.Frames(1, 0);
    EXPECT_EQ(s.trees[2]->parent(), s.holder);
    EXPECT_TRUE(s.trees[2]->shownSelf());
    EXPECT_TRUE(s.areaButtons[0]->object().IsLive());
    EXPECT_FALSE(s.trees[0]->shownSelf());
    EXPECT_EQ(s.bag->seedCounts[0], 0);
}

TEST(Planting, OpeningThePaletteClosesTheResowMenu) {
    PlantWorld s;
    // The open menu is set up by hand, flag and panel both, as opening the palette has to reset
    // the two together.
    s.resow->menuActive = true;
    s.resowMenu->Show();
    s.Press(s.areaButtons[0]);
    EXPECT_FALSE(s.resow->menuActive);
    EXPECT_FALSE(s.resowMenu->shownSelf());
    EXPECT_TRUE(s.ps->paletteOpened);
}

TEST(Planting, ScaleButtonNamesTheSeedUpperCasedAndPlaysItsState) {
    PlantWorld s;
    SceneObject& button = s.seedButtons[2]->object();
    Animator& anim = button.Add<Animator>();
    s.ps->StartRoutine(s.ps->ScaleButton(&button));
    // Read before any frame has run, so the routine does this part as soon as it is started. The
    // dotless i letters become plain capital I, which makes the result pure ASCII.
    EXPECT_EQ(s.ps->seedName, "WISTERIA");
    EXPECT_TRUE(s.ps->seedSelected);
    EXPECT_EQ(anim.currentState(), "SeedScale");
    s.w.Frames(2, 0);
}

// A saved game with two grown trees, as their growth components left it.
MemoryStore SavedForest(AssetRegistry& assets) {
    // The registry is needed only to have species to point at while the record is written as text;
    // the world that loads it resolves them in its own registry.
    auto plants = species::Ensure(assets);
    PlantedTrees r;
    // Slot 4 is a Sakura still growing with 12.5 s left, and slot 9 an adult Wisteria at level 3,
    // so both kinds of progress are covered.
    r.isUnlocked[4] = r.isUnlocked[9] = true;
    r.plantType[4] = plants[1];
    r.plantType[9] = plants[2];
    r.currentGrowTime[4] = 12.5f;
    r.plantGrowed[9] = true;
    r.growTimerActive[4] = r.growTimerActive[9] = true;
    r.timerAvailable[4] = true;
    r.indexGrowSprite[4] = 1;
    r.indexGrowSprite[9] = 2;
    r.spriteMatched[4] = r.spriteMatched[9] = true;
    r.level[4] = 1;
    r.level[9] = 3;
    // Unlike the other lists, openSeeds is empty in a new record and has to be filled up to 15
    // entries.
    for (int k = 0; k < 15; ++k) r.openSeeds.push_back(k == 4 || k == 9);
    std::string json;
    WriteRecord(r, json);
    MemoryStore store;
    store.SetString(keys::myJsonSeeds, json);
    return store;
}

// `plants` must come from the world that read the record, because species are compared by pointer
// and each registry has its own.
void ExpectForest(const PlantedTrees& r, const std::array<Plant*, 3>& plants) {
    EXPECT_TRUE(r.isUnlocked[4]);
    EXPECT_TRUE(r.isUnlocked[9]);
    EXPECT_EQ(r.plantType[4], plants[1]);
    EXPECT_EQ(r.plantType[9], plants[2]);
    EXPECT_EQ(r.currentGrowTime[4], 12.5f);
    EXPECT_TRUE(r.plantGrowed[9]);
    EXPECT_TRUE(r.growTimerActive[4]);
    EXPECT_TRUE(r.timerAvailable[4]);
    EXPECT_EQ(r.indexGrowSprite[4], 1);
    EXPECT_EQ(r.indexGrowSprite[9], 2);
    EXPECT_TRUE(r.spriteMatched[9]);
    EXPECT_EQ(r.level[4], 1);
    EXPECT_EQ(r.level[9], 3);
    // The size is asserted first, so that a short list ends the check here and is not read past
    // its end.
    ASSERT_EQ(r.openSeeds.size(), 15u);
    EXPECT_TRUE(r.openSeeds[4]);
    EXPECT_TRUE(r.openSeeds[9]);
    EXPECT_FALSE(r.openSeeds[5]);
}

TEST(Planting, KilledAfterOneFrameKeepsEveryTreeOfTheSavedGame) {
    AssetRegistry scratch;
    const MemoryStore saved = SavedForest(scratch);
    MemoryStore afterKill;
    {
        PlantWorld s(3, &saved);  // one frame, then the engine is dropped
        // The store is copied out before the world goes away. That first frame has already written
        // the record, so a start that saved a blank one before taking over the loaded trees would
        // show up as lost trees.
        afterKill = s.w.store;
    }
    PlantWorld again(3, &afterKill);
    auto stored = again.Stored();
    ASSERT_TRUE(stored);
    ASSERT_TRUE(again.ps->loadedData);
    ExpectForest(*again.ps->loadedData, again.plants);
    ExpectForest(*stored, again.plants);
}

TEST(Planting, LoadedRecordSharesOnlyTheTwoListsWithData) {
    AssetRegistry scratch;
    const MemoryStore saved = SavedForest(scratch);
    PlantWorld s(3, &saved);
    ASSERT_TRUE(s.ps->loadedData);
    PlantedTrees& loaded = *s.ps->loadedData;
    // The component, the live record and the loaded record all use one storage for these two
    // lists. The other lists are copies, as the writes below show.
    EXPECT_TRUE(s.ps->isUnlocked.SameStorage(loaded.isUnlocked));
    EXPECT_TRUE(s.ps->openSeeds.SameStorage(loaded.openSeeds));
    EXPECT_TRUE(s.ps->data.isUnlocked.SameStorage(loaded.isUnlocked));
    EXPECT_TRUE(s.ps->data.openSeeds.SameStorage(loaded.openSeeds));
    // A tree's writes into the planting record leave what was read alone.
    s.ps->data.currentGrowTime[4] = 3;
    s.ps->data.level[9] = 1;
    EXPECT_EQ(loaded.currentGrowTime[4], 12.5f);
    EXPECT_EQ(loaded.level[9], 3);
    s.w.Frames(1, 0);
    // What gets saved is the live record, with the 3 just written and not the 12.5 that was
    // loaded.
    EXPECT_EQ(s.Stored()->currentGrowTime[4], 3);
}

TEST(Planting, ShortStoredListsAreGivenAnEntryPerSlot) {
    MemoryStore saved;
    // The lists have two, one and three entries, and the rest are absent altogether. Loading must
    // fill up to 15 and keep the values already there, such as level 2 in slot 0.
    saved.SetString(keys::myJsonSeeds, R"({"isUnlocked":[true,false],"level":[2],"openSeeds":[true,false,false]})");
    PlantWorld s(3, &saved);
    ASSERT_TRUE(s.ps->loadedData);
    EXPECT_EQ(s.ps->openSeeds.size(), 15u);
    EXPECT_EQ(s.ps->isUnlocked.size(), 15u);
    EXPECT_TRUE(s.ps->openSeeds[0]);
    EXPECT_TRUE(s.ps->isUnlocked[0]);
    EXPECT_EQ(s.ps->data.level.size(), 15u);
    EXPECT_EQ(s.ps->data.level[0], 2);
    // The last slot lies far beyond the stored list. Its value must get through to the saved text,
    // so the lengthened list has to be the one the live record shares.
    s.ps->openSeeds[14] = true;
    s.w.Frames(1, 0);
    EXPECT_TRUE(s.Stored()->openSeeds[14]);
}

TEST(Planting, SeedButtonFindsAndHidesItsTree) {
    PlantWorld s;
    SeedButton* b = s.areaButtons[0]->object().Get<SeedButton>();
    // PlantWorld never sets `holder` nor hides the tree, so both are the work of SeedButton at its
    // start. The planting tests rely on it when they expect an unplanted tree to be hidden.
    EXPECT_EQ(b->holder.get(), s.trees[0]);
    EXPECT_FALSE(s.trees[0]->shownSelf());
}

}  // namespace
}  // namespace regrow
