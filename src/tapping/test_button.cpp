/*
 * Spawns a copy of testObj at three times its local scale, or nothing when unset.
 */
#include "tapping/test_button.h"

#include "platform/scene/scene.h"

namespace regrow {

void TestButton::CreateAnObject() {
    if (!testObj) return;
    pos = {3 * testObj->localScale.x, 3 * testObj->localScale.y};
    scene().Spawn(*testObj, {pos.x, pos.y, 0}, nullptr);
}

}  // namespace regrow
