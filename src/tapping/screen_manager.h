#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class Camera;
class ResowSystem;

enum class ScreenState { Tap = 0, Environment = 1, Productive = 2 };

// Holds the current screen and, every fixed step, makes the scene match it:
// one camera live, the right arrows, the property menu and the lore text.
// Lives on "DisplayHolder".
class ScreenManager : public Component {
public:
    using ScreenState = regrow::ScreenState;

    ScreenState screenState = ScreenState::Tap;
    // Requests written by the change operations; applied at the next fixed step.
    bool tapActive = true;
    bool envActive = false;
    bool proActive = false;

    ObjectRef propertyMenu;
    ObjectRef tapLeftButton;
    ObjectRef tapRightButton;
    ObjectRef envButton;
    ObjectRef prodButton;
    Ref<Text> loreText;
    ObjectRef environmentArea;
    ObjectRef productiveArea;

    void ChangeToTap();
    void ChangeToEnvironment();
    void ChangeToProductive();
    void CloseUpdate();
    void DisplayRight();
    void DisplayLeft();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;

private:
    Camera* camTap = nullptr;
    Camera* camProductive = nullptr;
    Camera* camEnvironment = nullptr;
    ResowSystem* resow = nullptr;
};

}  // namespace regrow
