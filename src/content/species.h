#pragma once
#include <array>
#include <cstddef>
#include <iterator>
#include <string>

#include "platform/assets/asset.h"
#include "plants/plant.h"

namespace regrow::species {

// One species: what its Plant asset is made from. Designer-tuned values.
struct Row {
    const char* assetName;  // saved trees name their species by it
    const char* bagName;    // the asset's plantName, also its name in the seed bag
    const char* stem;       // its pictures: seed_<stem>, <stem>_stage_0..2, <stem>_level_2/3, <stem>_art
    float growTime;         // seconds
    float power;
    double price;
    double factor;

    std::string SeedPicture() const { return std::string("seed_") + stem; }
    std::string Picture(const char* suffix) const { return std::string(stem) + suffix; }
};

// In species order (Mushro, Sakura, Wisteria); a new species starts with a row here.
inline constexpr Row kRows[] = {
    {"Mushro", "Mushro", "mushro", 300.0f, 5.0f, 150.0, 3.5},
    {"Sakura", "Sakura", "sakura", 900.0f, 15.0f, 250.0, 5.0},
    // The bag name has two dotless i's (U+0131).
    {"Wisteria", "W\u0131ster\u0131a", "wisteria", 1800.0f, 25.0f, 2500.0, 7.5},
};
inline constexpr std::size_t kCount = std::size(kRows);

using Assets = std::array<Plant*, kCount>;

// The species assets, created in `assets` on the first call and reused
// afterwards. In species order.
Assets Ensure(AssetRegistry& assets);

}  // namespace regrow::species
