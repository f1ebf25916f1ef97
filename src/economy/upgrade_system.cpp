/*
 * Sells two upgrades for cash, one doubling the income per tap and the other multiplying the
 * income per second by 2.75. A press asks the matching CanUpgrade method, then pays, raises that
 * upgrade's price and its income, or plays the fail sound and changes nothing. Both prices are
 * loaded at start, and OnFrame writes them to their labels before handing them to the saving.
 */
#include "economy/upgrade_system.h"

#include "economy/cash_system.h"
#include "economy/number_format.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/play_named.h"

namespace regrow {

template <>
struct SaveFields<UpgradeSystem> {
    static constexpr auto fields = std::make_tuple(Keep(&UpgradeSystem::clickUpgradeCash, &Data::clickUpgradeCash),
                                                   Keep(&UpgradeSystem::secondUpgradeCash, &Data::secondUpgradeCash));
};

void UpgradeSystem::OnStart() {
    cash = FindSingle<CashSystem>();
    saving::LoadAtStart(*this, keys::MyUpgradeData, loadedData, data);
}

void UpgradeSystem::OnFrame() {
    ClickUpgradeLogSummery();
    saving::StoreThenCopy(*this, keys::MyUpgradeData, data, myJsonStringUpgrade, writtenFrom);
}

void UpgradeSystem::ClickUpgradeLogSummery() {
    if (Text* t = PerClickCashText.get()) t->text = ShortNumber(clickUpgradeCash);
    if (Text* t = PerSecondCashText.get()) t->text = ShortNumber(secondUpgradeCash);
}

// An exact balance pays.
bool UpgradeSystem::CanUpgradePerClick() const { return cash && clickUpgradeCash <= cash->cash; }
// Without a cash system this is false, so a press ends in the fail sound and the pointer is never
// followed.
bool UpgradeSystem::CanUpgradePerSecond() const { return cash && secondUpgradeCash <= cash->cash; }

void UpgradeSystem::UpgradePerClickCash() {
    double p = clickUpgradeCash;
    if (CanUpgradePerClick()) {
        cash->cash = cash->cash - p;
        // Works from p, the price just paid: 100 becomes 225, then 506.25.
        clickUpgradeCash = p + p * 1.25;
        cash->cashPerTap = cash->cashPerTap * 2;
        PlayNamed(*this, "ClickSound");
    } else {
        PlayNamed(*this, "FailSound");
    }
}

void UpgradeSystem::UpgradePerSecondCash() {
    double p = secondUpgradeCash;
    if (CanUpgradePerSecond()) {
        cash->cash = cash->cash - p;
        // A steeper rise than the click price: 250 becomes 687.5.
        secondUpgradeCash = p + p * 1.75;
        cash->cashPerSecond = cash->cashPerSecond * 2.75;
        PlayNamed(*this, "ClickSound");
    } else {
        PlayNamed(*this, "FailSound");
    }
}

}  // namespace regrow
