/*
 * Finds the lore asset by name and builds it only if the registry has none, so an asset already
 * registered is returned with its text untouched.
 */
#include "content/env_lore.h"

namespace regrow::content {

LoreBehaviour& EnvironmentLore(AssetRegistry& assets) {
    if (auto* lore = assets.Find<LoreBehaviour>("EnvironmentLore")) return *lore;
    auto& lore = assets.Add<LoreBehaviour>("EnvironmentLore");
    // The entries run from the bleakest state to the best, each split into three lines.
    lore.lores = {
        // Unproductive
        "Ash hangs over the valley.\nNothing sings here yet,\nbut the soil still remembers green.",
        // Balanced
        "The smog is thinning.\nFirst sprouts split the grey,\nand the wind smells of rain again.",
        // Standart
        "Rivers run clear once more.\nBirds come back to the young trees,\nand the hills put on their colours.",
        // Productive
        "The world breathes freely.\nForests hum from root to crown;\nthe grey is only a story now.",
    };
    return lore;
}

}  // namespace regrow::content
