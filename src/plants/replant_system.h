#pragma once
#include "plants/tree_arrow.h"

namespace regrow {

class ResowSystem;

// Shows a tree's "UpgradeButton" while a better species is affordable.
class ReplantSystem : public TreeArrow {
public:
    void CheckUpgrade();

protected:
    void OnStart() override;
    void Check() override { CheckUpgrade(); }

private:
    ResowSystem* resow = nullptr;
};

}  // namespace regrow
