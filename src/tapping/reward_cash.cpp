/*
 * Hides the reward coins at start and pays a random prize when one is collected. The prize grows
 * with the player's current income, goes straight into the CashSystem and appears on a label for a
 * while.
 */
#include "tapping/reward_cash.h"

#include "economy/cash_system.h"
#include "platform/services/random.h"
#include "platform/ui/ui.h"

namespace regrow {

void RewardCash::OnStart() {
    cash = gameManager ? gameManager->Get<CashSystem>() : nullptr;
    // Both bounds are drawn once per start. The lower stays well below the upper, so the later
    // draw between them has an ordered range.
    minPrize = static_cast<float>(Rand().Range(1, 10));
    maxPrize = static_cast<float>(Rand().Range(35, 75));
    DeActiveCoins();
}

void RewardCash::DeActiveCoins() {
    for (auto& coin : rewardCoins)
        if (coin) coin->Hide();
}

void RewardCash::ActiveCoinReward() {
    if (!rewardCoins.empty() && rewardCoins[0]) rewardCoins[0]->Show();
}

void RewardCash::RewardGetCash(Button& btn) {
    if (!cash) return;
    randomPrize = Rand().Range(minPrize, maxPrize);
    double p = static_cast<double>(randomPrize);
    // With cashPerSecond 2, cashPerTap 4 and a draw of 10, this is (20 + 300) * 3.75 = 1200.
    reward = ((cash->cashPerSecond * 10 * p) / 10 + cash->cashPerTap * 7.5 * p) * 3.75;
    cash->cash = reward + cash->cash;
    if (auto* label = rewardPrizeText.get()) {
        cash->CashExponent(reward, *label);
        label->object().Show();
        if (parentObject) label->object().SetParent(parentObject.get());
    }
    // Removing the coin's object keeps it from being collected twice. Without a CashSystem the
    // early return leaves the coin in place.
    scene().Destroy(&btn.object());
    // Each collection hides the label on its own clock, also over a later prize.
    CallLater(&RewardCash::HidePrizeText, 5.0f);
}

void RewardCash::HidePrizeText() {
    if (auto* label = rewardPrizeText.get()) label->object().Hide();
}

}  // namespace regrow
