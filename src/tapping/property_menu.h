#pragma once
#include <vector>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"

namespace regrow {

// Switches the property menu between its bag, shop and upgrades pages.
class PropertyMenu final : public Component {
public:
    ObjectRef inventory;
    ObjectRef shop;
    ObjectRef upgrades;
    std::vector<ObjectRef> titles;            // [0] bag, [1] shop, [2] upgrades
    std::vector<const Sprite*> titleSprites;  // per page: chosen, not chosen
    bool bagOn = false;
    bool shopOn = false;
    bool upgradeOn = false;

    void InventoryActive();
    void ShopActive();
    void UpgradesActive();
    void UpdateTitleSprite(SceneObject* title, const Sprite* image);

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void PlayTitleSound();
    void SetTitles(std::size_t bag, std::size_t shop, std::size_t upgrades);
};

}  // namespace regrow
