#pragma once
#include <vector>

#include "platform/scene/component.h"

namespace regrow {

class CashSystem;
class Button;
class Text;

// The reward coins of the five tap milestones and their cash prize.
class RewardCash final : public Component {
public:
    ObjectRef gameManager;
    CashSystem* cash = nullptr;
    std::vector<ObjectRef> rewardCoins;  // one per milestone, in milestone order
    Ref<Text> rewardPrizeText;
    ObjectRef parentObject;
    float minPrize = 0;
    float maxPrize = 0;
    float randomPrize = 0;
    double reward = 0;

    void RewardGetCash(Button& btn);
    void DeActiveCoins();
    void ActiveCoinReward();

protected:
    void OnStart() override;

private:
    void HidePrizeText();
};

}  // namespace regrow
