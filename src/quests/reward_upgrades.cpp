/*
 * Decides which quest offers and scenes are visible and keeps the taken flags and countdowns
 * saved. The flags are set from outside, by Reward::Take, and read here each frame: the
 * environment's state brings up the grass, deer or bird offer, while taking grass and then flower
 * starts the countdowns to the next two offers. Each frame also stores the record.
 */
#include "quests/reward_upgrades.h"

#include "environment/environment_changer.h"
#include "quests/reward.h"
#include "quests/side_quests.h"
#include "records/keys.h"
#include "records/saving.h"
#include "platform/services/random.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
using Env = EnvironmentChanger::Environment;

void ShowIf(const ObjectRef& obj, bool on) {
    if (obj) obj->SetShown(on);
}
}  // namespace

template <>
struct SaveFields<RewardUpgrades> {
    static constexpr auto fields = std::make_tuple(
        Keep(&RewardUpgrades::bird, &Data::bird), Keep(&RewardUpgrades::deer, &Data::deer),
        Keep(&RewardUpgrades::grass, &Data::grass), Keep(&RewardUpgrades::flower, &Data::flower),
        Keep(&RewardUpgrades::animal, &Data::animal), Keep(&RewardUpgrades::timerFlower, &Data::timerFlower),
        Keep(&RewardUpgrades::timerAnimal, &Data::timerAnimal));
};

void RewardUpgrades::GetData() {
    if (loadedData) saving::CopyIn(*this, *loadedData);
}

// Everything is hidden after loading; the following frames show again whatever the loaded flags
// and timers call for.
void RewardUpgrades::OnStart() {
    timerAnimal = static_cast<float>(Rand().Range(15, 25));
    timerFlower = static_cast<float>(Rand().Range(15, 35));
    environment = FindSingle<EnvironmentChanger>();
    // Stored timers replace the freshly drawn ones.
    saving::LoadAtStart(*this, keys::MyRewardData, loadedData, data);
    for (auto& offer : rewardUpgrades) ShowIf(offer, false);
    for (auto& item : upgradeItems) ShowIf(item, false);
}

// Storing comes before the countdown, so the record written in a frame holds the timers as the
// previous frame left them.
void RewardUpgrades::OnFrame() {
    RewardStateChecker();
    SetData();
    RewardActive();
    InRewardChecker();
}

void RewardUpgrades::ShowOffer(std::size_t i) {
    if (i < rewardUpgrades.size()) ShowIf(rewardUpgrades[i], true);
}

// An untaken offer is shown again each frame while its state lasts. Leaving the state does not
// hide it here.
void RewardUpgrades::RewardStateChecker() {
    if (!environment) return;
    Env state = environment->environment;
    if (state == Env::Productive && !grass)
        ShowOffer(2);
    else if (state == Env::Standart && !deer)
        ShowOffer(1);
    else if (state == Env::Balanced && !bird)
        ShowOffer(0);
}

void RewardUpgrades::SetData() {
    saving::StoreThenCopy(*this, keys::MyRewardData, data, myJsonStringReward, writtenFrom);
}

void RewardUpgrades::RewardActive() {
    for (const SideQuest& q : kSideQuests) ShowIf(this->*q.scene, this->*q.taken);
}

// Flower's timer runs once grass is taken, animal's once flower is. With 0.01 s left and a 0.016 s
// frame the timer falls to -0.006 and is set to 0; later frames clamp it again and keep showing
// the offer until it is taken.
void RewardUpgrades::InRewardChecker() {
    if (grass) {
        timerFlower -= FrameTime();
        if (timerFlower <= 0) {
            timerFlower = 0;
            if (!flower) ShowOffer(3);
        }
    }
    if (flower) {
        timerAnimal -= FrameTime();
        if (timerAnimal <= 0) {
            timerAnimal = 0;
            if (!animal) ShowOffer(4);
        }
    }
}

// The table's member pointer is called on the pressed button's own Reward, which may still refuse
// if the prize is not affordable.
void RewardUpgrades::DefineUpgradeType(Button& btn) {
    reward = btn.object();
    tempReward = btn.object().FindChild("RewardState");
    Reward* offer = btn.object().Get<Reward>();
    if (!tempReward || !offer) return;
    if (const SideQuest* q = QuestByTag(tempReward->tag)) (offer->*q->take)();
}

void RewardUpgrades::ActivateSideQuest(SceneObject* obj) {
    if (obj) obj->Show();
}

}  // namespace regrow
