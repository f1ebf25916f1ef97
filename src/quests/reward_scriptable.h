#pragma once
#include <string>

#include "platform/assets/asset.h"

namespace regrow {

// Authored data of one side quest.
class RewardScriptable : public Asset {
public:
    std::string tag;          // authored; offers are matched by their own tag instead
    double prize = 0;         // cash that must be on hand to take the quest
    float remainingTime = 0;  // authored, unused
};

}  // namespace regrow
