/*
 * Builds one species item of the shop by itself and checks how its values move between asset,
 * store and labels. In the first frame the item takes its values from the asset, or from a stored
 * record under its species' key if there is one. Later steps write the live values back and keep
 * the labels in line with them. Stored values run one step behind, so tests wait two frames before
 * they read a change or hand the store to a second item.
 */
#include <gtest/gtest.h>

#include "economy/number_format.h"

#include <memory>
#include <string>

#include "content/species.h"
#include "plants/plant_properties.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "support/test_world.h"

namespace regrow {
namespace {

constexpr float kStep = 0.02f;  // one frame, one fixed step

// One species item as the shop carries it: picture first, then the labels.
struct SpeciesItem {
    test::TestWorld w;
    PlantProperties* p = nullptr;
    Image* picture = nullptr;
    Text *price = nullptr, *name = nullptr, *description = nullptr;

    // Uses species k unless an asset is given. The saved store goes in before the item exists, so
    // that its first frame can find the record.
    explicit SpeciesItem(int k, const MemoryStore* saved = nullptr, Plant* asset = nullptr) {
        w.StoreFrom(saved);
        Plant* plant = asset ? asset : species::Ensure(w.assets)[k];
        Scene& s = w.scene();
        s.BeginBuild();
        SceneObject& item = s.Create("Species");
        // Unlike the three labels, the picture is not handed to the component, yet it is expected
        // to receive the seed sprite. Keep it as the first child.
        picture = &s.Create("Picture", &item).Add<Image>();
        price = &s.Create("Price", &item).Add<Text>();
        name = &s.Create("Name", &item).Add<Text>();
        description = &s.Create("Description", &item).Add<Text>();
        p = &item.Add<PlantProperties>();
        p->plant = plant;
        p->plantPrize = price;
        p->plantNameText = name;
        p->plantDescription = description;
        s.EndBuild();
    }
    // Empty when no record can be read under the key. All three species use the same record type
    // under different keys.
    std::optional<Data> Stored(std::string_view key) const { return ReadRecord<Data>(w.store.GetString(key), {}, key); }
};

TEST(SpeciesValues, FirstRunShowsTheAssetValuesAndStoresUnderTheSpeciesKey) {
    SpeciesItem m(0);
    m.w.Frames(1, kStep);
    EXPECT_EQ(m.picture->sprite, m.p->plant->seedSpriteArt);
    EXPECT_EQ(m.price->text, "150.00");
    EXPECT_EQ(m.name->text, "MUSHRO");
    EXPECT_EQ(m.description->text, "Grow Time: " + PlainNumber(m.p->plant->growTime) + "s\n Oxygen Affect: 5");
    EXPECT_FALSE(m.p->loadedData.has_value());
    EXPECT_FALSE(m.w.Logged("NotNull"));
    EXPECT_TRUE(m.Stored(keys::MyShopDataM));
    EXPECT_EQ(m.w.store.GetString(keys::MyShopDataS), "");
    EXPECT_GE(m.w.store.flushes(), 1);
}

TEST(SpeciesValues, StoredRecordTrailsOneFixedStep) {
    SpeciesItem s(1);
    s.w.Frames(1, kStep);
    s.p->plantValue = 1250;
    s.p->level2Prize = 2250;
    // This step still writes what was gathered before the change, so 250 is stored; the next one
    // writes 1250.
    s.w.Frames(1, kStep);
    EXPECT_EQ(s.Stored(keys::MyShopDataS)->plantValueS, 250);
    s.w.Frames(1, kStep);
    Data d = *s.Stored(keys::MyShopDataS);
    EXPECT_EQ(d.plantValueS, 1250);
    EXPECT_EQ(d.level2PrizeS, 2250);
    // Only this species' members carry meaning; the rest keep the record defaults.
    EXPECT_EQ(d.plantValueM, Data{}.plantValueM);
    EXPECT_EQ(d.plantValueW, Data{}.plantValueW);
    EXPECT_EQ(s.price->text, "1.25e3");
}

TEST(SpeciesValues, RestartReadsTheRaisedValuesAndNeverStoresDefaultsOverThem) {
    SpeciesItem first(2);
    first.w.Frames(1, kStep);
    first.p->plantValue = 18750;
    first.p->prizeMultiplier = 7.5;
    first.p->level2Prize = 33750;
    first.p->level3Prize = 54000;
    // All of these differ from the asset, which has a price of 2500 and power 25, so values read
    // back can't be mistaken for defaults.
    first.p->plantPower = 30;
    first.w.Frames(2, kStep);

    SpeciesItem again(2, &first.w.store);
    again.w.Frames(1, kStep);
    EXPECT_TRUE(again.w.Logged("NotNull"));
    EXPECT_EQ(again.p->plantValue, 18750);
    EXPECT_EQ(again.p->level2Prize, 33750);
    EXPECT_EQ(again.p->level3Prize, 54000);
    EXPECT_EQ(again.p->plantPower, 30);
    EXPECT_EQ(again.name->text, "WISTERIA");
    // 18750 is 1.875e4, rounded to two decimals.
    EXPECT_EQ(again.price->text, "1.88e4");
    // The first store after the load already holds the loaded game.
    Data d = *again.Stored(keys::MyShopDataW);
    // Since storing trails by a step, a first write made from values gathered before the load
    // would wipe out the raised prices. One frame is enough to show that it doesn't.
    EXPECT_EQ(d.plantValueW, 18750);
    EXPECT_EQ(d.level3PrizeW, 54000);
    EXPECT_EQ(d.plantPowerW, 30);
}

TEST(SpeciesValues, DescriptionUsesFloatGrowTimeAndDoublePower) {
    SpeciesItem s(0);
    Plant& odd = s.w.assets.Add<Plant>("Odd");
    odd.plantName = "Mushro";
    odd.growTime = 0.1f;
    odd.plantPower = 2.5f;
    // Swapped before the first frame, because that is when the item reads its asset.
    s.p->plant = &odd;
    s.w.Frames(1, kStep);
    // 0.1f written as a float, 2.5 as a double.
    EXPECT_EQ(s.description->text, "Grow Time: 0.1s\n Oxygen Affect: 2.5");
}

// The labels are made again only when needed: a changed value, or a label
// something else wrote over, still shows the species' text on the next step.
TEST(SpeciesValues, LabelsFollowTheirValuesAndMendAnOverwrittenText) {
    SpeciesItem s(0);
    s.w.Frames(2, kStep);
    s.name->text = "stale";
    s.description->text = "stale";
    s.price->text = "stale";
    s.w.Frames(1, kStep);
    EXPECT_EQ(s.price->text, "150.00");
    EXPECT_EQ(s.name->text, "MUSHRO");
    EXPECT_EQ(s.description->text, "Grow Time: " + PlainNumber(s.p->growTime) + "s\n Oxygen Affect: 5");
    s.p->plantPower = 7.25;
    s.p->growTime = 12;
    s.p->plantName = "Wısterıa";
    s.w.Frames(1, kStep);
    EXPECT_EQ(s.description->text, "Grow Time: 12s\n Oxygen Affect: 7.25");
    EXPECT_EQ(s.name->text, "WISTERIA");
}

TEST(SpeciesValues, UnknownSpeciesNameLoadsAndStoresNothingButFillsLabels) {
    SpeciesItem s(0);
    Plant& other = s.w.assets.Add<Plant>("Oak");
    other.plantName = "Oak";
    other.growTime = 30;
    other.plantPower = 4;
    other.plantPrize = 1500;
    s.p->plant = &other;
    // Building the item may already have flushed, so the count is taken here and compared, not
    // expected to start at 0.
    const int flushesBefore = s.w.store.flushes();
    s.w.Frames(1, kStep);
    EXPECT_EQ(s.name->text, "OAK");
    EXPECT_EQ(s.price->text, "1.50e3");
    EXPECT_FALSE(s.w.Logged("NotNull"));
    // The name matches no species, so there is no key to store under. The store is flushed all the
    // same.
    for (auto key : {keys::MyShopDataM, keys::MyShopDataS, keys::MyShopDataW}) EXPECT_EQ(s.w.store.GetString(key), "");
    EXPECT_GT(s.w.store.flushes(), flushesBefore);
}

TEST(SpeciesValues, CheckNullAndUpdatePlantPrize) {
    SpeciesItem first(1);
    first.w.Frames(1, kStep);
    first.p->plantValue = 6250;
    first.w.Frames(2, kStep);
    SpeciesItem s(1, &first.w.store);
    s.w.Frames(1, kStep);
    // No frame runs from here on, so the results come from the two calls alone: CheckNull puts the
    // stored 6250 back over the 1, and UpdatePlantPrize multiplies it by Sakura's factor, 6250 * 5
    // = 31250.
    s.p->plantValue = 1;
    s.p->CheckNull();
    EXPECT_EQ(s.p->plantValue, 6250);
    s.p->UpdatePlantPrize();
    EXPECT_EQ(s.p->plantValue, 31250);
}

}  // namespace
}  // namespace regrow
