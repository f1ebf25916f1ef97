#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class PlantGrow;
}

namespace regrow::content {

// Presentation only: under a growing tree's bar, the time until it is adult
// (or grown again after a resow), as minutes and seconds.
class TimeLeft : public Component {
public:
    Ref<PlantGrow> grow;
    Ref<Text> label;

protected:
    void OnLateFrame() override;

private:
    int shown_ = -1;
};

}  // namespace regrow::content
