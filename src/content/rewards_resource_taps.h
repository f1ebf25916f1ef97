#pragma once
#include "platform/scene/component.h"

namespace regrow {
class TapEvents;
class ScreenManager;
}  // namespace regrow

namespace regrow::content {

// Hands taps on the environment screen's resources and buildings to
// TapEvents::TapObjects, which nothing else calls. Only a touch that lands on
// a resource is passed on: the handler's ray would otherwise reach a
// resource from an empty spot below and left of it.
class ResourceTapRelay : public Component {
public:
    const char* cameraName = "CameraEnvironment";

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    TapEvents* tap = nullptr;
    ScreenManager* screen = nullptr;
};

}  // namespace regrow::content
