#pragma once
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "records/tree_species.h"

namespace regrow {

// The data asset of one tree species: what does not change while the game runs.
class Plant : public TreeSpecies {
public:
    std::string plantName;
    std::vector<const Sprite*> growSpriteImages;  // 0 sapling, 1 leafy, 2 adult
    std::vector<const Sprite*> artWorks;
    std::vector<const Sprite*> levelSprites;  // 0 level 2, 1 level 3
    const Sprite* seedSpriteArt = nullptr;
    float growTime = 60;
    double plantPrize = 0;
    float plantPower = 0;
    double prizeMultiplier = 1;
};

}  // namespace regrow
