#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class OxygenAffect;

// Rewards steady tapping: a level that taps raise and time drains, whose star
// band decides how much of each frame's oxygen reaches the total.
class OxygenIndicator final : public Component {
public:
    enum class IndicatorLevel : std::int32_t { Fast = 0, Normal = 1, Slow = 2, Base = 3, Decrease = 4 };
    enum class StarLevel : std::int32_t { None = 0, Basic = 1, Normal = 2, Advanced = 3 };

    IndicatorLevel indicatorLevel = IndicatorLevel::Fast;
    StarLevel starLevel = StarLevel::None;
    OxygenAffect* oxygen = nullptr;
    std::vector<ObjectRef> stars;  // "Stars1", "Stars2", "Stars3"
    ObjectRef oxygenIndicator;     // the bar, with an Image
    Ref<Text> indicatorText;

    float oxygenIndicatorLevel = 0.5f;
    float decreaseSize = 0.05f;    // per second
    float increaseSize = 0.0125f;  // per counted tap (added by TapEvents)

    void ResizeLevel();
    void SetOxygenLevel();
    void DisplayOff(const std::vector<ObjectRef>& activeObj);
    void UpdateOxygenLevel();
    void UpdateText(int level);
    void IncreaseOxygenLevel(float cooldown);
    void DecreaseOxygenLevel(float cooldown);

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
