#pragma once
#include "platform/scene/component.h"

namespace regrow {

class Text;

// A coin counter label and a few player values nothing else reads yet.
class PlayerUpgrades : public Component {
public:
    Ref<Text> coinText;
    int coinSum = 0;
    int coinPerSecond = 0;
    int woodPerTap = 0;
    int stonePerTap = 0;
    int buildPerTap = 0;
    int level = 0;
    float passedTime = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
