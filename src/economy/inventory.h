#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/list.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class ShopEvents;

// The seed bag: two parallel lists (name, count), one entry per species ever
// bought, in the order of first purchase. Stored under "MyInventoryData".
class Inventory final : public Component, public SavedRecord {
private:
    ShopEvents* shop = nullptr;

public:
    ObjectRef inventoryPanel;
    bool isOpen = false;
    List<std::string> seedNames;
    List<int> seedCounts;
    std::string myJsonStringInventory;

    void OpenBag();

    // Index of `name` (exact match) in seedNames, or -1.
    int IndexOf(std::string_view name) const;
    // Count held for `name`; 0 when the bag has no entry for it.
    int CountOf(std::string_view name) const;
    // One more seed of `name`: its count rises, or a new entry with count 1.
    void AddSeed(const std::string& name);

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
