#pragma once
#include <cstddef>
#include <iterator>
#include <string_view>

#include "quests/reward.h"
#include "quests/reward_upgrades.h"

namespace regrow {

// One side quest as the quest components know it: the tag of its offer's
// "RewardState", its taken flag, its quest scene and its take operation.
// Its index is its entry in `rewardUpgrades` and in `rewards`.
struct SideQuest {
    std::string_view tag;
    bool RewardUpgrades::*taken;
    ObjectRef RewardUpgrades::*scene;
    void (Reward::*take)();
};

// In quest order; a new quest starts with a row here.
inline constexpr SideQuest kSideQuests[] = {
    {"RewardBird", &RewardUpgrades::bird, &RewardUpgrades::birdReward, &Reward::RewardBird},
    {"RewardDeer", &RewardUpgrades::deer, &RewardUpgrades::deerReward, &Reward::RewardDeer},
    {"RewardGrass", &RewardUpgrades::grass, &RewardUpgrades::grassReward, &Reward::RewardGrass},
    {"RewardFlower", &RewardUpgrades::flower, &RewardUpgrades::flowerReward, &Reward::RewardFlower},
    {"RewardAnimal", &RewardUpgrades::animal, &RewardUpgrades::animalReward, &Reward::RewardAnimal},
};
inline constexpr std::size_t kSideQuestCount = std::size(kSideQuests);

// The quest an offer's tag names; none for any other tag.
inline const SideQuest* QuestByTag(std::string_view tag) {
    for (const SideQuest& q : kSideQuests)
        if (q.tag == tag) return &q;
    return nullptr;
}
inline int QuestIndex(std::string_view tag) {
    const SideQuest* q = QuestByTag(tag);
    return q ? static_cast<int>(q - kSideQuests) : -1;
}

}  // namespace regrow
