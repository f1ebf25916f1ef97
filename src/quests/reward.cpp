/*
 * Runs one quest offer: it picks the reward asset from the tag of its child, keeps the prize label
 * and affordability current, and takes the quest by setting a flag in RewardUpgrades and hiding
 * itself. OnStart must find the child before SetReward can read its tag.
 */
#include "quests/reward.h"

#include "economy/cash_system.h"
#include "economy/number_format.h"
#include "platform/ui/ui.h"
#include "quests/reward_scriptable.h"
#include "quests/reward_upgrades.h"
#include "quests/side_quests.h"

namespace regrow {

void Reward::OnShown() {
    if (auto* label = rewardPrizeText.get(); label && reward) label->text = PlainNumber(reward->prize);
}

void Reward::OnStart() {
    cash = FindSingle<CashSystem>();
    upgrade = FindSingle<RewardUpgrades>();
    rewObj = object().FindChild("RewardState");
    SetReward();
}

void Reward::OnFixedStep() {
    if (!reward) return;
    if (auto* label = rewardPrizeText.get()) {
        if (cash)
            cash->CashExponent(reward->prize, *label);
        else
            label->text = ShortNumber(reward->prize);
    }
    // Take reads this stored answer instead of comparing again, so a press is judged by the cash
    // of the last fixed step.
    if (cash) canBuy = Affordable();
}

bool Reward::Affordable() const { return reward && cash && reward->prize <= cash->cash; }

void Reward::SetReward() {
    if (!rewObj) return;
    int i = QuestIndex(rewObj->tag);
    // An authoring slip (too few assets) leaves the authored quest in place.
    if (i >= 0 && static_cast<std::size_t>(i) < rewards.size()) reward = rewards[static_cast<std::size_t>(i)];
}

void Reward::RewardActive() {
    if (!rewObj) return;
    // The tag selects the operation through the quest table: "RewardDeer" calls RewardDeer, which
    // passes the deer flag to Take.
    if (const SideQuest* q = QuestByTag(rewObj->tag)) (this->*q->take)();
}

// The prize is a threshold: no cash is deducted here.
void Reward::Take(bool RewardUpgrades::*flag) {
    if (!canBuy) return;
    if (upgrade) upgrade->*flag = true;
    object().Hide();
}

void Reward::RewardBird() { Take(&RewardUpgrades::bird); }
void Reward::RewardDeer() { Take(&RewardUpgrades::deer); }
void Reward::RewardGrass() { Take(&RewardUpgrades::grass); }
void Reward::RewardFlower() { Take(&RewardUpgrades::flower); }
void Reward::RewardAnimal() { Take(&RewardUpgrades::animal); }

}  // namespace regrow
