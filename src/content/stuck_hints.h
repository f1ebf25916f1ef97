#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class EndGame;
class Inventory;
class ScreenManager;
class ShopEvents;
}  // namespace regrow

namespace regrow::content {

// Presentation only: the shop and the bag are never open together and taps
// earn nothing while either is, so whenever one of those rules refuses the
// player, this says why and points at the way out. The open page's tab
// carries an "OPEN" marker; a refused open button and a tap that earned
// nothing bring a short message and a pointer at the open page's tab.
class StuckHints : public Component {
public:
    Ref<ShopEvents> shop;
    Ref<Inventory> bag;
    Ref<ScreenManager> screen;
    Ref<EndGame> end;
    ObjectRef shopMarker, bagMarker;  // on the tabs
    ObjectRef shopTab, bagTab;
    Ref<Text> message;
    ObjectRef pointer;  // hangs over the tab of the page to close
    float seconds = 3;
    float pointerAbove = 160;  // clear of the tab and its marker at the bottom of its bob
    // Touches on the property menu (its pages, tabs and hide tab) are the
    // player working the menu, not tapping for cash.
    Vec2 menuLow{130, 0}, menuHigh{1050, 800};

    // Bound after the rules' own open operations, so they see what the press did.
    void ShopButtonPressed();
    void BagButtonPressed();

protected:
    void OnLateFrame() override;

private:
    void Say(const char* text, const ObjectRef& tab);
    void EarnedNothing();
    float left_ = 0;
};

}  // namespace regrow::content
