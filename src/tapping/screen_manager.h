#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"
#include "services/screens.h"

namespace regrow {

class Camera;
class ResowSystem;

// Holds the current screen and, every fixed step, makes the scene match it:
// one camera live, the right arrows, the property menu and the lore text.
// Lives on "DisplayHolder". Its screenState and the three requests are its
// ScreenFlags, which the rules below tapping read.
class ScreenManager final : public Component, public ScreenFlags {
public:
    using ScreenState = regrow::ScreenState;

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
