#pragma once
#include <cstdint>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class EnvironmentChanger;

// The pictures of the three screen areas; in `Standart` the previous ones stay.
class ArtWorkManager : public Component {
public:
    enum class EnvironmentState : std::int32_t { Unpdroductive = 0, Balanced = 1, Productive = 2 };

    EnvironmentChanger* environment = nullptr;
    EnvironmentState environmentState = EnvironmentState::Unpdroductive;
    ObjectRef tapArea, productiveArea, environmentArea;  // each with an Image
    std::vector<const Sprite*> tapAreaSprites, productiveAreaSprites, environmentAreaSprites;

    void UpdateEnvironmentState();
    void UpdateImages();

protected:
    void OnStart() override;
    void OnFixedStep() override;
};

}  // namespace regrow
