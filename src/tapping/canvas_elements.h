#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class ScreenManager;

// Shows the oxygen viewer only while the tap screen is requested.
class CanvasElements : public Component {
public:
    ObjectRef o2Viewer;  // set by the scene

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    ScreenManager* screen = nullptr;
};

}  // namespace regrow
