#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class OxygenViewer;
}

namespace regrow::content {

// Presentation only: the oxygen viewer's panel on the tap screen shows the
// oxygen made per second (the figure the other screens' panel shows), with
// its unit, through the viewer's own display operation.
class ViewerCaption : public Component {
public:
    Ref<OxygenViewer> viewer;
    Ref<Text> figure;  // the oxygen rate label of the other screens

protected:
    void OnLateFrame() override;

private:
    std::string shown_;
};

}  // namespace regrow::content
