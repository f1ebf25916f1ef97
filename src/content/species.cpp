/*
 * Turns the rows of kRows into Plant assets held by the registry. Ensure looks each row up by
 * asset name and has Fill load the pictures and copy the numbers only when the asset is new. The
 * result keeps row order, so index k in it matches kRows[k].
 */
#include "content/species.h"

#include "content/sprites.h"

namespace regrow::species {

namespace {
const Sprite* Pic(AssetRegistry& assets, const std::string& name) { return content::LoadSprite(assets, name); }

void Fill(AssetRegistry& assets, Plant& p, const Row& row) {
    p.plantName = row.bagName;
    p.growSpriteImages = {Pic(assets, row.Picture("_stage_0")), Pic(assets, row.Picture("_stage_1")),
                          Pic(assets, row.Picture("_stage_2"))};
    p.artWorks = {Pic(assets, row.Picture("_art"))};
    p.levelSprites = {Pic(assets, row.Picture("_level_2")), Pic(assets, row.Picture("_level_3"))};
    p.seedSpriteArt = Pic(assets, row.SeedPicture());
    p.growTime = row.growTime;
    p.plantPrize = row.price;
    p.plantPower = row.power;
    p.prizeMultiplier = row.factor;
}
}  // namespace

Assets Ensure(AssetRegistry& assets) {
    Assets out{};
    for (std::size_t k = 0; k < kCount; ++k) {
        // Saved trees name their species by asset name: one asset per name for the whole run.
        const Row& row = kRows[k];
        // A plant already registered is returned untouched, so values changed on it since are
        // kept.
        Plant* p = assets.Find<Plant>(row.assetName);
        if (!p) {
            p = &assets.Add<Plant>(row.assetName);
            Fill(assets, *p, row);
        }
        out[k] = p;
    }
    return out;
}

}  // namespace regrow::species
