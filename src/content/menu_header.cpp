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
    const PropertyMenuHide* h = hider.get();
    if (!h) return;
    if (tab) {
        tab->sprite = h->hide ? tabUp : tabDown;
        if (auto* b = tab->object().Get<Button>()) b->touchOffset = h->hide ? kTabDown : kTabUp;
    }
    for (const Ref<Button>& t : titles)
        if (Button* b = t.get()) b->touchOffset = h->hide ? kTitleDown : kTitleUp;
}

}  // namespace regrow::content
