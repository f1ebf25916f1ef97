#pragma once
#include <optional>
#include <string>

#include "economy/shown_number.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/kept_lookup.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/data.h"
#include "records/saved_record.h"
#include "services/tap_tally.h"

namespace regrow {

class Camera;
class EndGame;
class Inventory;
class ShopEvents;
class CashSystem;
class UIStats;
class OxygenIndicator;
class RewardCash;
class ScreenManager;

// Where touches enter the game: counts taps ("MyTapData"), credits tap
// income on the tap screen, shows the reward coins at their milestones and
// handles taps on resources and buildings.
class TapEvents final : public Component, public SavedRecord, public TapTally {
public:
    // tapCount and timeBetweenTaps are its TapTally, read below tapping.
    ObjectRef tapEffect;
    ObjectRef tapEffectHolder;
    Ref<Text> tapCountText;  // its object is also the floating label's template
    ObjectRef pileOfGarbage;

    void SetCamera();
    void TapFunction();
    void InHeritFromCashSystem();
    void DoneAnimate();
    void HoldFingerTime();
    void TapCountReward();
    void ActiveCoinReward(int i);
    void TapObjects();

    // Read-only views of the private state, for the scene's tools and tests.
    Vec2 lastPoint() const { return point; }
    SceneObject* lastBuilding() const { return tempBuilding.get(); }
    Camera* currentCamera() const { return cam; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Animator> anim;
    Camera* cam = nullptr;
    KeptLookup cameras_[3];  // by screen: looked up by name every frame
    ShownNumber<double> perTapShown_;
    Vec2 point;
    std::string myJsonStringTap;
    ObjectRef tempBuilding;

    EndGame* game = nullptr;
    Inventory* bag = nullptr;
    ShopEvents* shop = nullptr;
    CashSystem* cash = nullptr;
    UIStats* stats = nullptr;
    OxygenIndicator* indicator = nullptr;
    RewardCash* reward = nullptr;
    ScreenManager* screen = nullptr;
};

}  // namespace regrow
