/*
 * Fills a bag slot from its species asset once at start, then refreshes the seed count every fixed
 * step.
 */
#include "economy/item.h"

#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "economy/seed_palette_items.h"

namespace regrow {

void Item::OnStart() {
    if (plant) {
        itemName = plant->plantName;
        itemSprite = plant->seedSpriteArt;
    }
    object().name = itemName;
    if (Image* img = object().Get<Image>()) img->sprite = itemSprite;
    bag = FindSingle<Inventory>();
    shop = FindSingle<ShopEvents>();
}

void Item::OnFixedStep() {
    i = bag ? bag->IndexOf(itemName) : -1;
    // An index of 0 or more implies a bag, so the pointer needs no second check.
    if (Text* t = itemCountText.get()) t->text = CountLabel(i >= 0 ? bag->CountOf(itemName) : 0);
}

}  // namespace regrow
