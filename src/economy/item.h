#pragma once
#include <string>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"
#include "economy/seed_asset.h"

namespace regrow {

class Inventory;
class ShopEvents;

// One bag slot: the species' seed picture and how many of its seeds the bag holds.
class Item : public Component {
public:
    const SeedAsset* plant = nullptr;  // the species asset

private:
    Inventory* bag = nullptr;
    ShopEvents* shop = nullptr;

public:
    const Sprite* itemSprite = nullptr;
    std::string itemName;
    Ref<Text> itemCountText;
    int i = -1;  // index of the species in the bag, -1 when absent

protected:
    void OnStart() override;
    void OnFixedStep() override;
};

}  // namespace regrow
