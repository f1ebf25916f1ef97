#pragma once
#include "platform/scene/component.h"

namespace regrow::content {

// Presentation only: every child of its object (the tap effects and floating
// "+" labels) rises and fades out over its short life; with the player's
// reduced motion they stay where they are and fade sooner.
class TapEffectMotion : public Component {
public:
    float riseSpeed = 140;  // logical pixels per second
    float fadeSeconds = 1;  // the copies live one second

protected:
    void OnFrame() override;
};

}  // namespace regrow::content
