#include "content/species.h"

#include <string>

#include "content/sprites.h"

namespace regrow::species {

namespace {
const Sprite* Picture(AssetRegistry& assets, const std::string& name) { return content::LoadSprite(assets, name); }

void Fill(AssetRegistry& assets, Plant& p, int k) {
    const std::string stem = kSpriteStems[k];
    p.plantName = kPlantNames[k];
    p.growSpriteImages = {Picture(assets, stem + "_stage_0"), Picture(assets, stem + "_stage_1"),
                          Picture(assets, stem + "_stage_2")};
    p.artWorks = {Picture(assets, stem + "_art")};
    p.levelSprites = {Picture(assets, stem + "_level_2"), Picture(assets, stem + "_level_3")};
    p.seedSpriteArt = Picture(assets, "seed_" + stem);
    p.growTime = kGrowTimes[k];
    p.plantPrize = kPrices[k];
    p.plantPower = kPowers[k];
    p.prizeMultiplier = kFactors[k];
}
}  // namespace

std::array<Plant*, 3> Ensure(AssetRegistry& assets) {
    std::array<Plant*, 3> out{};
    for (int k = 0; k < 3; ++k) {
        // Saved trees name their species by asset name: one asset per name for the whole run.
        Plant* p = assets.Find<Plant>(kAssetNames[k]);
        if (!p) {
            p = &assets.Add<Plant>(kAssetNames[k]);
            Fill(assets, *p, k);
        }
        out[k] = p;
    }
    return out;
}

}  // namespace regrow::species
