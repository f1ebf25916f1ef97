#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace regrow {

// Spawns a copy of a test object; bound to a button.
class TestButton : public Component {
public:
    ObjectRef testObj;
    void CreateAnObject();

private:
    Vec2 pos;
};

}  // namespace regrow
