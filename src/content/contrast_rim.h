#pragma once
#include "platform/scene/component.h"
#include "platform/ui/ui.h"

namespace regrow::content {

// Presentation only: a label whose colour the rules change (the indicator's
// arrows, by band) keeps a rim that reads against it: black around light
// letters, white around dark ones such as blue.
class ContrastRim : public Component {
public:
    static Color RimFor(Color letters);

protected:
    void OnLateFrame() override;
};

}  // namespace regrow::content
