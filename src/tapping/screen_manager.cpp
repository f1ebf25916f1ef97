/*
 * Switches between the tap, productive and environment screens. The ChangeTo methods only set one
 * of three flags and clear the others; the next fixed step applies that to screenState, cameras,
 * buttons, the property menu and the lore text. The state is applied again on every step, so
 * visibility changed elsewhere on these objects does not last while a flag is set.
 */
#include "tapping/screen_manager.h"

#include "plants/resow_system.h"
#include "platform/input/camera.h"
#include "services/play_named.h"

namespace regrow {

namespace {
void SetShown(const ObjectRef& o, bool shown) {
    if (SceneObject* obj = o.get()) obj->SetShown(shown);
}
void SetShown(Camera* cam, bool shown) {
    if (cam) cam->object().SetShown(shown);
}
// Gives null when the object is missing or has no Camera, which SetShown accepts.
Camera* CameraOf(const Component& c, const char* name) {
    SceneObject* o = c.FindObject(name);
    return o ? o->Get<Camera>() : nullptr;
}
}  // namespace

// The tap screen is the first one shown.
void ScreenManager::OnCreate() { tapActive = true; }

void ScreenManager::OnStart() {
    resow = FindSingle<ResowSystem>();
    camTap = CameraOf(*this, "Main Camera");
    camProductive = CameraOf(*this, "CameraProductive");
    camEnvironment = CameraOf(*this, "CameraEnvironment");
}

void ScreenManager::OnFixedStep() {
    SceneObject* lore = loreText ? &loreText->object() : nullptr;

    // Runs ahead of the screen blocks, so the environment's buttons are set here and the lore text
    // hides on any step that begins with envActive off.
    if (envActive) {
        if (lore) lore->Show();
        SetShown(envButton, true);
        SetShown(tapLeftButton, false);
        SetShown(tapRightButton, false);
        SetShown(prodButton, false);
    } else if (lore) {
        lore->Hide();
    }

    // Clearing the other flags here keeps the later blocks from running in the same step, so tap
    // wins if several are set, then productive.
    if (tapActive) {
        screenState = ScreenState::Tap;
        SetShown(propertyMenu, true);
        envActive = proActive = false;
        SetShown(camProductive, false);
        SetShown(camEnvironment, false);
        SetShown(camTap, true);
        SetShown(envButton, false);
        SetShown(tapLeftButton, true);
        SetShown(tapRightButton, true);
        SetShown(prodButton, false);
        CloseUpdate();
    }

    // Unlike the other two screens, this one leaves an open update menu alone.
    if (proActive) {
        screenState = ScreenState::Productive;
        SetShown(propertyMenu, false);
        tapActive = envActive = false;
        SetShown(camTap, false);
        SetShown(camEnvironment, false);
        SetShown(camProductive, true);
        SetShown(envButton, false);
        SetShown(tapLeftButton, false);
        SetShown(tapRightButton, false);
        SetShown(prodButton, true);
    }

    if (envActive) {
        screenState = ScreenState::Environment;
        SetShown(propertyMenu, false);
        tapActive = proActive = false;
        SetShown(camTap, false);
        SetShown(camProductive, false);
        SetShown(camEnvironment, true);
        CloseUpdate();
    }
}

// Called on every step of the tap and environment screens, so it asks for a close only while
// updateMenu is set.
void ScreenManager::CloseUpdate() {
    if (resow && resow->updateMenu) resow->CloseUpdateMenu();
}

namespace {
void PlayScreenChange(const Component& c) { PlayNamed(c, "ScreenChangeSound"); }
}  // namespace

void ScreenManager::ChangeToTap() {
    tapActive = true;
    envActive = false;
    proActive = false;
    PlayScreenChange(*this);
}

void ScreenManager::ChangeToEnvironment() {
    envActive = true;
    tapActive = false;
    proActive = false;
    PlayScreenChange(*this);
}

void ScreenManager::ChangeToProductive() {
    proActive = true;
    tapActive = false;
    envActive = false;
    PlayScreenChange(*this);
}

// Moves this component's own object to the area's position. The screen flags stay as they are, so
// cameras and buttons do not switch.
void ScreenManager::DisplayRight() {
    if (environmentArea) object().SetPosition(environmentArea->position());
}

void ScreenManager::DisplayLeft() {
    if (productiveArea) object().SetPosition(productiveArea->position());
}

}  // namespace regrow
