/*
 * Declares a component that holds a reward object with a copy of its position, which changes only
 * when SetPosition is called.
 */
#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace regrow {

enum class RewardState { Grass = 0, Animal = 1, River = 2 };

// Records where its reward object stands; nothing reads it yet.
class RandomReward : public Component {
public:
    RewardState rewardState = RewardState::Grass;
    float remainingTime = 0;
    ObjectRef randomReward;
    ObjectRef randomRewardTransform;
    // Not updated as the object moves; stays at its initial value until SetPosition runs with
    // randomReward set.
    Vec2 randomRewardPos;

    void SetPosition();
    void GetPositionFromReference(SceneObject* obj, SceneObject* pos);

protected:
    bool rewardActive = false;

private:
    [[maybe_unused]] int rewardCount = 0;
    [[maybe_unused]] float rewardPercentage = 0;
};

}  // namespace regrow
