#pragma once
#include <string>

namespace regrow {

// A species' seed as the shop sells it: the name its seeds go into the bag
// under, its price now, and the factor each purchase raises the price by.
// The species' changing values (plants/plant_properties.h) carry it, so the
// shop needs nothing of the plants.
struct SeedPrice {
    std::string plantName;
    double plantValue = 0;
    double prizeMultiplier = 0;

    // After a purchase or a resow: the next seed costs more.
    void RaisePrice() { plantValue = plantValue * prizeMultiplier; }
};

}  // namespace regrow
