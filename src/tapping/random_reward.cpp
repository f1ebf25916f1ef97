/*
 * Copies the reward object's reference and its x and y; with no object, the last position stays.
 */
#include "tapping/random_reward.h"

namespace regrow {

void RandomReward::SetPosition() {
    randomRewardTransform = randomReward;
    if (randomReward) randomRewardPos = randomReward->position().xy();
}

void RandomReward::GetPositionFromReference(SceneObject* obj, SceneObject* pos) {
    (void)obj;
    (void)pos;
}

}  // namespace regrow
