#pragma once
#include <optional>
#include <string>
#include <vector>

#include "economy/shown_number.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class CashSystem;
template <class C>
struct SaveFields;

// Sells the locked seed areas one by one, in list order, at a growing price.
// Stored under "MySeedData".
class UnlockSeedArea final : public Component, public SavedRecord {
private:
    CashSystem* cash = nullptr;

public:
    std::vector<ObjectRef> lockedSeedAreas;  // in the order of sale
    ObjectRef parentUnlockedSeeds;
    ObjectRef parentLockedSeeds;

private:
    int itemBaseNumber = 0;  // next area to sell == areas sold
    ObjectRef tempSeedArea;

public:
    int unlockedSeedAreas = 3;
    Ref<Text> unlockedSeedAreaCountText;
    std::vector<ObjectRef> lockedSeeds;
    Ref<Text> seedUpgradeCashText;
    double seedUpgradeCash = 250;
    float cashMultiplier = 1.5f;
    std::string myJsonStringSeed;
    int unlockedSeedCount = 0;  // areas bought, at most 12

    static constexpr int kMaxRestored = 12;

    void ActivateNewSeedArea();
    // Whether a press would sell the next area; its button's look asks the same.
    bool CanActivate() const;
    void SetNewUpgradePrize();
    void RemoveComponent(SceneObject* obj);
    void SetMax();

    int nextAreaIndex() const { return itemBaseNumber; }
    SceneObject* lastSold() const { return tempSeedArea.get(); }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    friend struct SaveFields<UnlockSeedArea>;  // itemBaseNumber is saved
    ShownNumber<double> priceShown_;
    ShownNumber<int> countShown_;
};

}  // namespace regrow
