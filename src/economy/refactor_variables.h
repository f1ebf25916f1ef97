#pragma once
#include "platform/scene/component.h"

namespace regrow {

class Inventory;
class ShopEvents;

// Keeps the bag and the shop from both counting as open.
class RefactorVariables : public Component {
protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    Inventory* bag = nullptr;
    ShopEvents* shop = nullptr;
};

}  // namespace regrow
