#include "economy/shop_events.h"

#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "plants/plant_properties.h"
#include "records/keys.h"
#include "records/saving.h"
#include "shell/audio_manager.h"

namespace regrow {

namespace {
void PlayNamed(const Component& from, std::string_view name) {
    if (AudioManager* table = AudioManager::Find(from)) table->Play(name);
}
}  // namespace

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

void ShopEvents::BuyPlant(Button& button) {
    SceneObject* parent = button.object().parent();
    PlantProperties* p = parent ? parent->Get<PlantProperties>() : nullptr;
    if (p && cash && cash->cash > p->plantValue) {
        cash->cash = cash->cash - p->plantValue;
        p->plantValue = p->plantValue * p->prizeMultiplier;
        if (bag) bag->AddSeed(p->plantName);
        itemCount = itemCount + 1;
        PlayNamed(*this, "ClickSound");
    } else {
        PlayNamed(*this, "FailSound");
    }
}

void ShopEvents::OpenShop() {
    if (isOpen || (bag && bag->isOpen)) {
        isOpen = false;
        if (SceneObject* s = shop.get()) s->Hide();
    } else {
        if (SceneObject* s = shop.get()) s->Show();
        isOpen = true;
    }
}

}  // namespace regrow
