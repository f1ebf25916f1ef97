#pragma once
#include "environment/lore_behaviour.h"
#include "platform/assets/asset.h"

namespace regrow::content {

// The lore lines of the four world states, registered once as "EnvironmentLore".
LoreBehaviour& EnvironmentLore(AssetRegistry& assets);

}  // namespace regrow::content
