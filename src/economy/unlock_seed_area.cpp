/*
 * Sells locked areas from an ordered list, one per press, at a price that grows with each sale. At
 * start the listed areas are hidden under the locked parent, then the stored fields are loaded,
 * then the areas bought earlier are shown again. The load has to sit between those two loops,
 * because the second one reads the stored count. A press runs ActivateNewSeedArea, which relies on
 * CanActivate for its checks, and OnFrame then brings the labels up to date and hands the fields
 * to the saving.
 */
#include "economy/unlock_seed_area.h"

#include <string>

#include "economy/cash_system.h"
#include "economy/number_format.h"
#include "economy/check_seed.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/play_named.h"

namespace regrow {

template <>
struct SaveFields<UnlockSeedArea> {
    static constexpr auto fields = std::make_tuple(Keep(&UnlockSeedArea::seedUpgradeCash, &Data::seedUpgradeCash),
                                                   Keep(&UnlockSeedArea::cashMultiplier, &Data::cashMultiplier),
                                                   Keep(&UnlockSeedArea::unlockedSeedAreas, &Data::unlockedSeedAreas),
                                                   Keep(&UnlockSeedArea::unlockedSeedCount, &Data::unlockedSeedCount),
                                                   Keep(&UnlockSeedArea::itemBaseNumber, &Data::itemBaseNumber));
};

void UnlockSeedArea::OnStart() {
    // Reset before the load below, which may put a stored index in its place; resetting later
    // would offer areas already sold.
    itemBaseNumber = 0;
    for (const ObjectRef& area : lockedSeedAreas) {
        lockedSeeds.push_back(area);
        if (SceneObject* a = area.get()) {
            if (SceneObject* p = parentLockedSeeds.get()) a->SetParent(p);
            a->Hide();
        }
    }
    cash = FindSingle<CashSystem>();
    saving::LoadAtStart(*this, keys::MySeedData, loadedData, data);
    // A stored count may exceed this scene's list: restore only what exists.
    const int areas = static_cast<int>(lockedSeedAreas.size());
    for (int k = 0; k < unlockedSeedCount && k < areas; ++k) {
        if (SceneObject* a = lockedSeedAreas[k].get()) {
            a->Show();
            if (SceneObject* p = parentUnlockedSeeds.get()) a->SetParent(p);
        }
    }
}

void UnlockSeedArea::OnFrame() {
    // While something is left to sell the label shows the next price; after the last sale, or with
    // an empty list, it reads MAX.
    if (itemBaseNumber < static_cast<int>(lockedSeedAreas.size())) {
        if (Text* t = seedUpgradeCashText.get(); t && !priceShown_.Holds(seedUpgradeCash, t->text)) {
            if (cash)
                cash->CashExponent(seedUpgradeCash, *t);
            else
                t->text = ShortNumber(seedUpgradeCash);
            // Recorded after the label is written, because Holds compares the label's present text
            // with the text kept here.
            priceShown_.Took(seedUpgradeCash, t->text);
        }
    } else {
        SetMax();
    }
    if (Text* t = unlockedSeedAreaCountText.get(); t && !countShown_.Holds(unlockedSeedAreas, t->text)) {
        t->text = "Seed Areas: " + std::to_string(unlockedSeedAreas);
        countShown_.Took(unlockedSeedAreas, t->text);
    }
    saving::StoreThenCopy(*this, keys::MySeedData, data, myJsonStringSeed, writtenFrom);
}

bool UnlockSeedArea::CanActivate() const {
    // A stored index below 0 would read before the list: treat it as nothing to sell.
    const bool inList = itemBaseNumber >= 0 && itemBaseNumber < static_cast<int>(lockedSeedAreas.size());
    // The tests run left to right, so the balance is read only when there is a cash system. A
    // balance equal to the price is enough.
    return inList && cash && seedUpgradeCash <= cash->cash;
}

void UnlockSeedArea::ActivateNewSeedArea() {
    if (CanActivate()) {
        tempSeedArea = lockedSeedAreas[itemBaseNumber];
        if (SceneObject* a = tempSeedArea.get()) a->Show();
        if (unlockedSeedCount < kMaxRestored) unlockedSeedCount = unlockedSeedCount + 1;
        if (SceneObject* a = tempSeedArea.get())
            if (SceneObject* p = parentUnlockedSeeds.get()) a->SetParent(p);
        itemBaseNumber = itemBaseNumber + 1;
        // Pays the price that CanActivate has just checked, so this has to come before the price
        // is raised below.
        cash->cash = cash->cash - seedUpgradeCash;
        unlockedSeedAreas = unlockedSeedAreas + 1;
        // With the defaults the price goes from 250 to 250 + 250 * 1.5 = 625, and then to 1562.5.
        seedUpgradeCash = seedUpgradeCash + seedUpgradeCash * static_cast<double>(cashMultiplier);
        PlayNamed(*this, "ClickSound");
    } else {
        PlayNamed(*this, "FailSound");
    }
}

void UnlockSeedArea::SetNewUpgradePrize() {
    seedUpgradeCash = seedUpgradeCash + seedUpgradeCash * static_cast<double>(cashMultiplier);
}

void UnlockSeedArea::RemoveComponent(SceneObject* obj) {
    // Only an object directly under a parent named exactly "SeedAreas" goes on to lose its
    // CheckSeed; a null or parentless object is ignored.
    if (!obj || !obj->parent() || obj->parent()->name != "SeedAreas") return;
    if (CheckSeed* c = obj->Get<CheckSeed>()) c->SetEnabled(false);
}

void UnlockSeedArea::SetMax() {
    if (Text* t = seedUpgradeCashText.get()) t->text = "MAX";
}

}  // namespace regrow
