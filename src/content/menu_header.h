#pragma once
#include "platform/assets/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class PropertyMenu;
class PropertyMenuHide;
}  // namespace regrow

namespace regrow::content {

// Presentation only: the property menu's one title band names the page
// shown, and the collapse tab's chevron points the way the menu will move.
class MenuHeader : public Component {
public:
    Ref<PropertyMenu> menu;
    Ref<PropertyMenuHide> hider;
    Ref<Text> title;
    Ref<Image> tab;
    const Sprite* tabDown = nullptr;  // the menu is up: the tab lowers it
    const Sprite* tabUp = nullptr;

protected:
    void OnLateFrame() override;
};

}  // namespace regrow::content
