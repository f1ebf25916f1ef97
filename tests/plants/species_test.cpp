#include <gtest/gtest.h>

#include <string>

#include "content/species.h"
#include "plants/species_name.h"
#include "platform/store/record_json.h"
#include "records/planted_trees.h"

namespace regrow {
namespace {

const std::string kWisteria = "W\u0131ster\u0131a";  // two dotless i's

TEST(SpeciesName, UpperCasesAsciiAndDotlessIOnly) {
    const struct {
        std::string in, out;
    } rows[] = {
        {"Mushro", "MUSHRO"},
        {"Sakura", "SAKURA"},
        {kWisteria, "WISTERIA"},
        {"Wisteria", "WISTERIA"},
        {"", ""},
        {"already UP 12!", "ALREADY UP 12!"},
        // Other letters stay as they are, byte for byte.
        {"\u00e7i\u00e9", "\u00e7I\u00e9"},
        // A lead byte of ı without its second byte is not ı.
        {"a\xC4", "A\xC4"},
        {"\xC4\xB2", "\xC4\xB2"},
    };
    for (const auto& r : rows) EXPECT_EQ(UpperName(r.in), r.out) << r.in;
}

// The arrows compare names exactly, the menus upper-cased: a plain-i
// "Wisteria" or a lower-case "mushro" is a species to the one and not the other.
TEST(SpeciesName, ExactAndUpperCasedComparisonsFindTheSameSpeciesOnlyForAuthoredNames) {
    const struct {
        std::string name;
        int exact, upper;
    } rows[] = {
        {"Mushro", 0, 0}, {"Sakura", 1, 1}, {kWisteria, 2, 2}, {"Wisteria", -1, 2}, {"mushro", -1, 0}, {"Oak", -1, -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ExactSpeciesIndex(r.name), r.exact) << r.name;
        EXPECT_EQ(SpeciesIndex(UpperName(r.name)), r.upper) << r.name;
    }
}

TEST(SpeciesAssets, EachSpeciesIsFoundByTheRulesAtItsPlaceAndBetterOnesCostAndGiveMore) {
    AssetRegistry assets;
    auto plants = species::Ensure(assets);
    const struct {
        const char* asset;
        const char* seed;
        float minutes;  // as the guide tells the player
        float power;
        double price, factor;
    } rows[] = {
        {"Mushro", "seed_mushro", 5, 5, 150, 3.5},
        {"Sakura", "seed_sakura", 15, 15, 250, 5},
        {"Wisteria", "seed_wisteria", 30, 25, 2500, 7.5},
    };
    for (int k = 0; k < 3; ++k) {
        const Plant& p = *plants[k];
        const auto& r = rows[k];
        // The rules' two ways of naming a species both land on its index.
        EXPECT_EQ(ExactSpeciesIndex(p.plantName), k) << p.plantName;
        EXPECT_EQ(SpeciesIndex(UpperName(p.plantName)), k) << p.plantName;
        EXPECT_EQ(SpeciesIndex(UpperName(p.assetName)), k) << p.assetName;
        // A stored tree names it again by its asset name.
        EXPECT_EQ(assets.Find<Plant>(r.asset), &p);
        EXPECT_EQ(assets.Find<TreeSpecies>(r.asset), &p);
        EXPECT_EQ(p.growTime, r.minutes * 60);
        EXPECT_EQ(p.plantPower, r.power);
        EXPECT_EQ(p.plantPrize, r.price);
        EXPECT_EQ(p.prizeMultiplier, r.factor);
        if (k > 0) {
            const Plant& worse = *plants[k - 1];
            EXPECT_GT(p.plantPrize, worse.plantPrize);
            EXPECT_GT(p.plantPower, worse.plantPower);
            EXPECT_GT(p.growTime, worse.growTime);
        }
        ASSERT_NE(p.seedSpriteArt, nullptr);
        EXPECT_EQ(p.seedSpriteArt->assetName, r.seed);
        ASSERT_EQ(p.growSpriteImages.size(), 3u);
        ASSERT_EQ(p.levelSprites.size(), 2u);
        for (const Sprite* s : p.growSpriteImages) EXPECT_NE(s, nullptr);
        for (const Sprite* s : p.levelSprites) EXPECT_NE(s, nullptr);
    }
}

TEST(SpeciesAssets, SecondCallReusesTheRegisteredAssets) {
    AssetRegistry assets;
    auto first = species::Ensure(assets);
    first[1]->plantPrize = 999;  // a live change survives a second build of the scene
    auto second = species::Ensure(assets);
    EXPECT_EQ(first, second);
    EXPECT_EQ(assets.All<Plant>().size(), 3u);
    EXPECT_EQ(second[1]->plantPrize, 999);
}

TEST(SpeciesAssets, StoredTreeRecordNamesTheSameAssetAgain) {
    AssetRegistry assets;
    auto plants = species::Ensure(assets);
    PlantedTrees r;
    r.plantType[0] = plants[2];
    r.plantType[7] = plants[1];
    std::string json;
    WriteRecord(r, json);
    auto back = ReadRecord<PlantedTrees>(json, RecordContext{&assets, nullptr, nullptr}, "myJsonSeeds");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->plantType[0], plants[2]);
    EXPECT_EQ(back->plantType[7], plants[1]);
    EXPECT_EQ(back->plantType[1], nullptr);
}

}  // namespace
}  // namespace regrow
