#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {
class GarbageLayers;
}

namespace regrow::content {

// Presentation only: the garbage layers' rule runs on the pile, which the
// end of the game hides. A game continued after its end would keep the back
// layers of the first frame's state; while the pile is hidden this asks the
// layers' own back-layer step to follow the world's state.
class EndBackdrop : public Component {
public:
    Ref<GarbageLayers> layers;

protected:
    void OnLateFrame() override;
};

}  // namespace regrow::content
