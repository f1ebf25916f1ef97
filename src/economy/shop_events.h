#pragma once
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class CashSystem;
class Inventory;
struct SeedPrice;

// The seed shop: buy buttons pay a species' price, raise it and put a seed
// into the bag. Stores the seeds held (itemCount) under "MyUpgradeShop".
class ShopEvents final : public Component, public SavedRecord {
private:
    CashSystem* cash = nullptr;
    Inventory* bag = nullptr;

public:
    ObjectRef shop;  // the shop panel
    bool isOpen = false;
    int itemCount = 0;  // seeds bought and not yet planted
    std::string myJsonStringShop;

    // The button's parent carries the species' seed price.
    void BuyPlant(Button& button);
    // Whether a press would buy the species; its buy button's look asks the same.
    bool CanBuy(const SeedPrice* species) const;
    void OpenShop();

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
