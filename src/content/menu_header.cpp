#include "content/menu_header.h"

#include "tapping/property_menu.h"
#include "tapping/property_menu_hide.h"

namespace regrow::content {

void MenuHeader::OnLateFrame() {
    if (const PropertyMenu* m = menu.get(); m && title) {
        // The same precedence as the pages: the bag over the shop over the upgrades.
        const char* name = m->bagOn ? "SEED BAG" : m->shopOn ? "SEED SHOP" : "UPGRADES";
        if (title->text != name) title->text = name;
    }
    if (const PropertyMenuHide* h = hider.get(); h && tab) tab->sprite = h->hide ? tabUp : tabDown;
}

}  // namespace regrow::content
