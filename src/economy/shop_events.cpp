/*
 * Sells seeds for cash and opens or closes the shop panel. A purchase reads the price from the
 * pressed button's parent, then changes the ledger, that price, the bag and the saved purchase
 * count together.
 */
#include "economy/shop_events.h"

#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/seed_price.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/play_named.h"

namespace regrow {

template <>
struct SaveFields<ShopEvents> {
    static constexpr auto fields = std::make_tuple(Keep(&ShopEvents::itemCount, &Data::itemCount));
};

void ShopEvents::OnStart() {
    isOpen = false;
    cash = FindSingle<CashSystem>();
    bag = FindSingle<Inventory>();
    saving::LoadAtStart(*this, keys::MyUpgradeShop, loadedData, data);
}

void ShopEvents::OnFrame() { saving::StoreThenCopy(*this, keys::MyUpgradeShop, data, myJsonStringShop, writtenFrom); }

// A seed's price must be exceeded, not just met.
bool ShopEvents::CanBuy(const SeedPrice* p) const { return p && cash && cash->cash > p->plantValue; }

void ShopEvents::BuyPlant(Button& button) {
    SceneObject* parent = button.object().parent();
    SeedPrice* p = parent ? parent->Get<SeedPrice>() : nullptr;
    if (CanBuy(p)) {
        // Pay before the price rises: with 25 cash, a price of 10 and a factor of 1.5, 15 cash
        // remains and the next seed costs 15, which is refused.
        cash->cash = cash->cash - p->plantValue;
        p->RaisePrice();
        if (bag) bag->AddSeed(p->plantName);
        itemCount = itemCount + 1;
        PlayNamed(*this, "ClickSound");
    } else {
        PlayNamed(*this, "FailSound");
    }
}

void ShopEvents::OpenShop() {
    // While the bag is open, a press only closes; the shop needs another press after that.
    if (isOpen || (bag && bag->isOpen)) {
        isOpen = false;
        if (SceneObject* s = shop.get()) s->Hide();
    } else {
        if (SceneObject* s = shop.get()) s->Show();
        isOpen = true;
    }
}

}  // namespace regrow
