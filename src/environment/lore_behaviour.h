#pragma once
#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace regrow {

// One lore line per environment state, in the order of the state values.
class LoreBehaviour : public Asset {
public:
    std::vector<std::string> lores;
};

}  // namespace regrow
