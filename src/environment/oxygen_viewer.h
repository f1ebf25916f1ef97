#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class TapTally;

// Classifies the time since the last tap; its display operations are for
// binding.
class OxygenViewer : public Component {
public:
    enum class OxygenSpeed : std::int32_t { Normal = 0, Fast = 1, Decrease = 2 };

    OxygenSpeed oxygenSpeed = OxygenSpeed::Normal;
    TapTally* tap = nullptr;
    Ref<Text> oxygenViewer;
    Ref<Animator> anim;  // bool parameter "danger"

    void StateChanger();
    void CheckDanger(bool state);
    void DisplayOxygen(const std::string& charName);

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
