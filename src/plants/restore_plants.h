#pragma once
#include "platform/scene/component.h"

namespace regrow {

class PlantSystem;

// Brings back, every frame, the trees the stored planting record marks as planted.
class RestorePlants final : public Component {
public:
    PlantSystem* system = nullptr;

    // Gives the tree on `obj` the level its own stored record holds for its slot.
    void Values(SceneObject* obj);

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
