#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "services/end_flag.h"

namespace regrow {

class EnvironmentChanger;

// Ends the game once the bar is full: raises `end`, hides the play objects
// and disables the play buttons.
class EndGame final : public Component, public EndFlag {
public:
    EnvironmentChanger* environment = nullptr;
    std::vector<ObjectRef> objectsWillBeDestroyed;
    std::vector<ObjectRef> buttons;  // objects whose Button is disabled; may be empty

    void ReturnHome();

    // Whether the game in the store had ended when it was stored (its bar
    // full): continuing it must not add play time or taps to its result.
    static bool EndedWhenStored(const Component& from);

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
