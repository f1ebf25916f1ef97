#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class CashSystem;
class Inventory;
class PlantGrow;
class PlantProperties;
class PropertyMenu;
class ScreenManager;
}  // namespace regrow

namespace regrow::content {

// Presentation only: the first time a seed can be bought, a pointer bobs
// over the shop's tab until the player opens the shop (a player who has
// ever bought a seed never sees it).
class ShopHint : public Component {
public:
    Ref<CashSystem> cash;
    Ref<Inventory> bag;
    Ref<PlantProperties> firstSeed;  // the cheapest species' values
    Ref<PropertyMenu> menu;
    Ref<ScreenManager> screen;
    ObjectRef pointer;

protected:
    void OnLateFrame() override;

private:
    bool done_ = false;
};

// Presentation only: when a tree turns adult and starts adding oxygen, a
// "+O2" rises from it on the productive screen and fades.
class OxygenPops : public Component {
public:
    struct Tree {
        Ref<PlantGrow> grow;
        ObjectRef pop;  // its hidden "+O2" label
        bool wasAdult = false;
        bool seen = false;
        float age = -1;  // seconds since the pop began; < 0 while none shows
        Vec3 from;
    };
    std::vector<Tree> trees;
    float seconds = 1.6f;
    float rise = 90;

protected:
    void OnLateFrame() override;
};

}  // namespace regrow::content
