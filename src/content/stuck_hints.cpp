#include "content/stuck_hints.h"

#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "environment/end_game.h"
#include "platform/input/input.h"
#include "tapping/screen_manager.h"

namespace regrow::content {

namespace {
bool IsOpen(const ShopEvents* s) { return s && s->isOpen; }
bool IsOpen(const Inventory* b) { return b && b->isOpen; }
}  // namespace

void StuckHints::Say(const char* text, const ObjectRef& tab) {
    Text* label = message.get();
    if (!label) return;
    label->text = text;
    label->object().Show();
    left_ = seconds;
    if (SceneObject* p = pointer.get(); p && tab) {
        p->localPosition = {tab->localPosition.x, tab->localPosition.y + pointerAbove, p->localPosition.z};
        p->Show();
    }
}

void StuckHints::ShopButtonPressed() {
    if (!IsOpen(shop.get()) && IsOpen(bag.get())) Say("Close the seed bag first", bagTab);
}

void StuckHints::BagButtonPressed() {
    if (!IsOpen(bag.get()) && IsOpen(shop.get())) Say("Close the seed shop first", shopTab);
}

// The same test as the tap rule's, seen from outside: a counted touch on the
// tap screen of a running game that the open shop or bag kept from earning.
void StuckHints::EarnedNothing() {
    const Input& input = Touches();
    if (input.touchCount() < 1 || input.GetTouch(0).phase != TouchPhase::Ended) return;
    const Vec2 at = input.GetTouch(0).position;
    if (at.y < static_cast<float>(input.screenHeight()) / 5) return;
    if (at.x >= menuLow.x && at.x <= menuHigh.x && at.y >= menuLow.y && at.y <= menuHigh.y) return;
    if (!screen || screen->screenState != ScreenState::Tap || (end && end->end)) return;
    if (IsOpen(shop.get()))
        Say("The seed shop is open: close it to earn from taps", shopTab);
    else if (IsOpen(bag.get()))
        Say("The seed bag is open: close it to earn from taps", bagTab);
}

void StuckHints::OnLateFrame() {
    if (SceneObject* m = shopMarker.get()) m->SetShown(IsOpen(shop.get()));
    if (SceneObject* m = bagMarker.get()) m->SetShown(IsOpen(bag.get()));
    EarnedNothing();
    if (left_ <= 0) return;
    left_ -= FrameTime();
    // Gone once it has been read, or once there is nothing left to close.
    if (left_ <= 0 || (!IsOpen(shop.get()) && !IsOpen(bag.get()))) {
        left_ = 0;
        if (message) message->object().Hide();
        if (pointer) pointer->Hide();
    }
}

}  // namespace regrow::content
