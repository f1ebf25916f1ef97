/*
 * Loads the hide flag at start, then each frame passes it to the saving code and drives the
 * animator from it.
 */
#include "tapping/property_menu_hide.h"

#include "platform/ui/ui.h"
#include "records/keys.h"
#include "records/saving.h"

namespace regrow {

// Ties hide to its field in Data. It stands ahead of the saving calls because a specialization
// must be declared before its first use.
template <>
struct SaveFields<PropertyMenuHide> {
    static constexpr auto fields = std::make_tuple(Keep(&PropertyMenuHide::hide, &Data::hide));
};

void PropertyMenuHide::OnStart() { saving::LoadAtStart(*this, keys::MyHideMenuData, loadedData, data); }

void PropertyMenuHide::OnFrame() {
    saving::StoreThenCopy(*this, keys::MyHideMenuData, data, myJsonStringHideMenu, writtenFrom);
    Animator* animator = anim.get();
    if (!animator) return;
    if (hide) {
        animator->SetBool("show", false);
        if (animator->enabled()) animator->Play("PropertyMenuHide");
    } else {
        if (animator->enabled()) animator->Play("PropertyMenuShow");
        animator->SetBool("show", true);
    }
}

// Toggles, so a second call shows the menu again; ShowMenu below only ever shows it.
void PropertyMenuHide::HideMenu() { hide = !hide; }

void PropertyMenuHide::ShowMenu() { hide = false; }

}  // namespace regrow
