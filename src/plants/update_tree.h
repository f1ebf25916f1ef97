#pragma once
#include "plants/tree_arrow.h"

namespace regrow {

class TreeUpgrades;

// Shows a tree's "UpgradeButton" while its next level is affordable.
class UpdateTree : public TreeArrow {
public:
    void UpgradeChecker();

protected:
    void OnStart() override;
    void Check() override { UpgradeChecker(); }

private:
    TreeUpgrades* upgrades = nullptr;
};

}  // namespace regrow
