/*
 * Keeps one of three pages open through the flags bagOn, shopOn and upgradeOn. The public page
 * methods only set flags and play a sound; OnLateFrame then shows the matching page, hides the
 * others and swaps the title sprites, repeating this every frame.
 */
#include "tapping/property_menu.h"

#include "platform/ui/ui.h"
#include "services/play_named.h"

namespace regrow {

namespace {
void ShowIf(const ObjectRef& obj, bool on) {
    if (obj) obj->SetShown(on);
}
}  // namespace

// The upgrades page is the one open at first.
void PropertyMenu::OnCreate() { upgradeOn = true; }

void PropertyMenu::PlayTitleSound() { PlayNamed(*this, "PropertyTitleSound"); }

void PropertyMenu::InventoryActive() {
    bagOn = true;
    shopOn = false;
    upgradeOn = false;
    PlayTitleSound();
}

void PropertyMenu::ShopActive() {
    shopOn = true;
    bagOn = false;
    upgradeOn = false;
    PlayTitleSound();
}

void PropertyMenu::UpgradesActive() {
    upgradeOn = true;
    bagOn = false;
    shopOn = false;
    PlayTitleSound();
}

void PropertyMenu::UpdateTitleSprite(SceneObject* title, const Sprite* image) {
    if (!title) return;
    if (auto* img = title->Get<Image>()) img->sprite = image;
}

// Each title owns two sprites, chosen first: 0 and 1 for bag, 2 and 3 for shop, 4 and 5 for
// upgrades. So 0, 3, 5 marks the bag as open. Short lists leave the remaining titles unchanged.
void PropertyMenu::SetTitles(std::size_t bag, std::size_t shopTitle, std::size_t upgradesTitle) {
    const std::size_t pick[3] = {bag, shopTitle, upgradesTitle};
    for (std::size_t i = 0; i < 3 && i < titles.size(); ++i)
        if (pick[i] < titleSprites.size()) UpdateTitleSprite(titles[i].get(), titleSprites[pick[i]]);
}

void PropertyMenu::OnLateFrame() {
    // Each branch clears the other flags before they are tested, so if several are set, bag wins
    // over shop and shop over upgrades.
    if (bagOn) {
        shopOn = upgradeOn = false;
        ShowIf(shop, false);
        ShowIf(upgrades, false);
        ShowIf(inventory, true);
        SetTitles(0, 3, 5);
    }
    if (shopOn) {
        upgradeOn = bagOn = false;
        ShowIf(inventory, false);
        ShowIf(upgrades, false);
        ShowIf(shop, true);
        SetTitles(1, 2, 5);
    }
    if (upgradeOn) {
        bagOn = shopOn = false;
        ShowIf(inventory, false);
        ShowIf(shop, false);
        ShowIf(upgrades, true);
        SetTitles(1, 3, 4);
    }
}

}  // namespace regrow
