#include "economy/refactor_variables.h"

#include "economy/inventory.h"
#include "economy/shop_events.h"

namespace regrow {

void RefactorVariables::OnStart() {
    bag = FindSingle<Inventory>();
    shop = FindSingle<ShopEvents>();
}

void RefactorVariables::OnLateFrame() {
    // Only the flag: the shop panel stays as it is.
    if (bag && shop && bag->isOpen && shop->isOpen) shop->isOpen = false;
}

}  // namespace regrow
