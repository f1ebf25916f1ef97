#pragma once
#include <vector>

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
// shown, the collapse tab's chevron points the way the menu will move, and
// the title row's touch boxes lie where there is room: below the tabs and
// above the collapse tab with the menu up (the pile lies above), the other
// way with it down (the screen's edge and the right arrow lie there).
class MenuHeader : public Component {
public:
    Ref<PropertyMenu> menu;
    Ref<PropertyMenuHide> hider;
    Ref<Text> title;
    Ref<Image> tab;
    const Sprite* tabDown = nullptr;  // the menu is up: the tab lowers it
    const Sprite* tabUp = nullptr;
    std::vector<Ref<Button>> titles;
    // Touch box offsets, with the menu up and down.
    static constexpr Vec2 kTitleUp{0, -17}, kTitleDown{0, 17}, kTabUp{2, 32}, kTabDown{-114, 66};

protected:
    void OnLateFrame() override;
};

}  // namespace regrow::content
