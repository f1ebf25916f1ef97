#pragma once
#include <array>

#include "platform/assets/asset.h"
#include "plants/plant.h"

namespace regrow::species {

// Designer-tuned starting values, in species order (Mushro, Sakura, Wisteria).
inline constexpr float kGrowTimes[3] = {300.0f, 900.0f, 1800.0f};
inline constexpr float kPowers[3] = {5.0f, 15.0f, 25.0f};
inline constexpr double kPrices[3] = {150.0, 250.0, 2500.0};
inline constexpr double kFactors[3] = {3.5, 5.0, 7.5};

inline constexpr const char* kAssetNames[3] = {"Mushro", "Sakura", "Wisteria"};
// Bag names; the third has two dotless i's (U+0131).
inline constexpr const char* kPlantNames[3] = {"Mushro", "Sakura", "W\u0131ster\u0131a"};
// Sprite name stems: seed_<stem>, <stem>_stage_0..2, <stem>_level_2/3, <stem>_art.
inline constexpr const char* kSpriteStems[3] = {"mushro", "sakura", "wisteria"};

// The three species assets, created in `assets` on the first call and
// reused afterwards. In species order.
std::array<Plant*, 3> Ensure(AssetRegistry& assets);

}  // namespace regrow::species
