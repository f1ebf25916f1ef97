#pragma once
#include <vector>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"

namespace regrow {

class SpriteRenderer;
class TapEvents;
class EnvironmentChanger;

// Thins the garbage artwork: the front layer by tap count, the two back
// layers by environment state.
class GarbageLayers final : public Component {
public:
    std::vector<const Sprite*> garbageSprites;         // front stages 0..5
    std::vector<Ref<SpriteRenderer>> spriteRenderers;  // the two back layers
    std::vector<const Sprite*> backGarbageSprites;     // [0..2] layer 0, [3..5] layer 1

    void UpdateGarbageImage(int count);
    void UpdateBackGarbageImages();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void SetBack(std::size_t layer, std::size_t sprite);

    SpriteRenderer* spriteRenderer = nullptr;
    TapEvents* tap = nullptr;
    EnvironmentChanger* environment = nullptr;
};

}  // namespace regrow
