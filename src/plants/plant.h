#pragma once
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "economy/seed_asset.h"
#include "records/tree_species.h"

namespace regrow {

// The data asset of one tree species: what does not change while the game
// runs. Its name, seed picture and price are its SeedAsset.
class Plant : public TreeSpecies, public SeedAsset {
public:
    std::vector<const Sprite*> growSpriteImages;  // 0 sapling, 1 leafy, 2 adult
    std::vector<const Sprite*> artWorks;
    std::vector<const Sprite*> levelSprites;  // 0 level 2, 1 level 3
    float growTime = 60;
    float plantPower = 0;
};

}  // namespace regrow
