#pragma once
#include "platform/assets/asset.h"

namespace regrow {

// A tree's species as the tree record names it: the species asset, stored by
// its name. What a species is made of is the plants' own (plants/plant.h).
class TreeSpecies : public Asset {};

}  // namespace regrow
