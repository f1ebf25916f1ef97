#pragma once
#include <string>

#include "platform/assets/asset.h"

namespace regrow {

// What a species' asset says of its seed, all the shop and the bag need: the
// name its seeds go into the bag under, their picture, the first price and
// the factor a purchase raises it by. The species asset (plants/plant.h) is
// one, so the economy needs nothing of the plants.
struct SeedAsset {
    std::string plantName;
    const Sprite* seedSpriteArt = nullptr;
    double plantPrize = 0;
    double prizeMultiplier = 1;

    void RaisePrice() { plantPrize = plantPrize * prizeMultiplier; }
};

}  // namespace regrow
