#pragma once
#include <vector>

#include "platform/scene/component.h"

namespace regrow {

class CashSystem;
class RewardUpgrades;
class RewardScriptable;
class Text;

// One side-quest offer: knows its quest by the tag of its child
// "RewardState", shows the prize and decides whether it can be taken.
class Reward : public Component {
public:
    CashSystem* cash = nullptr;
    RewardUpgrades* upgrade = nullptr;
    RewardScriptable* reward = nullptr;  // authored, then chosen by tag at start
    ObjectRef rewObj;
    Ref<Text> rewardPrizeText;  // may be absent

    void SetReward();
    void RewardActive();
    void RewardBird();
    void RewardDeer();
    void RewardGrass();
    void RewardFlower();
    void RewardAnimal();

    // Authoring access to the scene-set private fields.
    void SetRewards(std::vector<RewardScriptable*> assets) { rewards = std::move(assets); }
    const std::vector<RewardScriptable*>& GetRewards() const { return rewards; }
    bool CanBuy() const { return canBuy; }
    // Whether the cash now reaches the prize (the offer's look asks the same).
    bool Affordable() const;

protected:
    void OnShown() override;
    void OnStart() override;
    void OnFixedStep() override;

private:
    // Marks the quest taken and hides the offer, when affordable.
    void Take(bool RewardUpgrades::*flag);

    std::vector<RewardScriptable*> rewards;  // bird, deer, grass, flower, animal
    bool canBuy = false;
};

}  // namespace regrow
