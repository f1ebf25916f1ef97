#pragma once
#include <vector>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class EnvironmentChanger;

// The pictures of the three screen panels, by the environment state.
class ZoneModify : public Component {
public:
    EnvironmentChanger* environment = nullptr;
    std::vector<ObjectRef> panels;  // 0 tap, 1 productive, 2 environment; each with an Image
    std::vector<const Sprite*> TapSprites, ProSprites, EnvSprites;

    void UpdateEnvironmentConcurrently();
    void AssingSprite(int index);

protected:
    void OnStart() override;
    void OnLateFrame() override;
};

}  // namespace regrow
