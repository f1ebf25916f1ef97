#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "plants/plant.h"
#include "records/planted_trees.h"

namespace regrow {

class PlantSystem;
class OxygenAffect;
class TreeUpgrades;

// The life of the tree planted in one seed slot: species, countdown, stage
// pictures, grow-time bar, oxygen, level prices and the slot's saved state.
class PlantGrow final : public Component {
public:
    enum class GrowState { sapling = 0, leafy = 1, adult = 2, level2 = 3, level3 = 4 };

    PlantedTrees data;                       // own record, "MyDataPlant"
    std::optional<PlantedTrees> loadedData;  // read at start; nothing when none was stored
    TreeUpgrades* tree = nullptr;            // supplies referencePlants
    std::string myJsonString;
    RecordMemo<PlantedTrees> writtenFrom;  // what the text was last written from
    GrowState growState = GrowState::sapling;
    std::vector<const Plant*> plants;  // the species a tree may be
    const Plant* plant = nullptr;      // the tree's species
    ObjectRef smoke;                   // effect template
    std::vector<const Sprite*> growSprites;
    bool spriteMatched = false;
    int indexGrowSprite = 0;
    float timer = 0;
    bool plantGrowed = false;
    int slotIndex = 0;
    ObjectRef saplingObj, leafyObj, adultObj;
    float saplingTime = 0, leafyTime = 0, adultTime = 0;
    bool growTimerActive = false;
    ObjectRef timeViewer;
    bool timerAvailable = false;
    bool isUnlocked = false;
    int level = 0;
    double level2p = 0;
    double level3p = 0;

    // The per-frame steps, in the order the frame runs them.
    void LevelChecker();
    void PlantChecker();
    void TimerChecker();
    void DetectGrowTime();
    void DataChecker();
    void GrowStateChecker();
    void AdultPlant();
    void UpdateLevelPrizes();
    void SetLevelPrizes();
    void GrowTimeIndicate();
    void GrowTimeIndicator();
    void OxygenChecker();
    void GrowEffect(int i);
    void PlantSelfChecker();

    void SetGrowTimeLimits();
    void EffectOn() {}
    void DefaultSetOrigin() {}

    // Smoke puff over the tree, gone after 5 s.
    void ActivateEffect();
    void StopEffect();

    static constexpr double kLevel2Factor = static_cast<double>(1.8f);  // 1.7999999523162842
    static constexpr double kLevel3Factor = static_cast<double>(1.6f);  // 1.600000023841858

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    PlantSystem* plantSystem = nullptr;
    OxygenAffect* oxygen = nullptr;
    std::deque<ObjectRef> smokes_;  // spawned puffs, oldest first

    Image* TreeImage() const;
};

using GrowState = PlantGrow::GrowState;

}  // namespace regrow
