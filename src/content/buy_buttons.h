#pragma once
#include <array>

#include "content/species.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow::content {

// The game scene's buy buttons as the scene built them, for whoever presses
// them as a player would (the built-in player) without naming UI paths.
class BuyButtons : public Component {
public:
    ObjectRef openShop;  // the seed shop's page button
    ObjectRef perTap, perSecond;
    ObjectRef unlockSeedArea;
    ObjectRef level2, level3;                                 // the tree menu's level items
    std::array<ObjectRef, species::kCount - 1> resowChoices;  // by species, after the first
};

}  // namespace regrow::content
