#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class EnvironmentChanger;
class Button;

// The five side quests: which are taken, the two countdowns, the offers and
// the quest scenes. Stored under "MyRewardData".
class RewardUpgrades final : public Component, public SavedRecord {
public:
    EnvironmentChanger* environment = nullptr;

    ObjectRef reward;      // offer whose button was pressed last
    ObjectRef tempReward;  // its child "RewardState"

    std::vector<ObjectRef> rewardUpgrades;  // offers: bird, deer, grass, flower, animal
    std::vector<ObjectRef> upgradeItems;
    ObjectRef birdReward, deerReward, grassReward, flowerReward, animalReward;

    bool bird = false;
    bool deer = false;
    bool grass = false;
    bool flower = false;
    bool animal = false;
    float timerAnimal = 0;
    float timerFlower = 0;
    std::string myJsonStringReward;

    void DefineUpgradeType(Button& btn);
    void ActivateSideQuest(SceneObject* obj);
    void GetData();

    // The per-frame sub-steps, in frame order.
    void RewardStateChecker();
    void SetData();
    void RewardActive();
    void InRewardChecker();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void ShowOffer(std::size_t i);
};

}  // namespace regrow
