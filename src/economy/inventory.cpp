#include "economy/inventory.h"

#include <algorithm>

#include "economy/shop_events.h"
#include "records/keys.h"
#include "records/saving.h"

namespace regrow {

namespace {
// A stored bag may have been cut or edited: keep every name, give each one a
// count, and never hold a negative count.
void Mend(List<std::string>& names, List<int>& counts) {
    counts.vec().resize(names.size(), 0);
    for (int& c : counts) c = std::max(c, 0);
}
}  // namespace

template <>
struct SaveFields<Inventory> {
    // The lists themselves, not copies: the record and loadedData share them.
    static constexpr auto fields = std::make_tuple(Keep(&Inventory::seedNames, &Data::seedNamesData),
                                                   Keep(&Inventory::seedCounts, &Data::seedCountsData));
};

void Inventory::OnStart() {
    isOpen = false;
    shop = FindSingle<ShopEvents>();
    // The bag, the record and loadedData share the lists, so mending the
    // bag mends all three.
    if (saving::LoadAtStart(*this, keys::MyInventoryData, loadedData, data)) Mend(seedNames, seedCounts);
}

void Inventory::OnFrame() {
    saving::StoreThenCopy(*this, keys::MyInventoryData, data, myJsonStringInventory, writtenFrom);
}

void Inventory::OpenBag() {
    if (isOpen || (shop && shop->isOpen)) {
        if (SceneObject* p = inventoryPanel.get()) p->Hide();
        isOpen = false;
    } else {
        if (SceneObject* p = inventoryPanel.get()) p->Show();
        isOpen = true;
    }
}

int Inventory::IndexOf(std::string_view name) const {
    for (std::size_t k = 0; k < seedNames.size(); ++k)
        if (seedNames[k] == name) return static_cast<int>(k);
    return -1;
}

int Inventory::CountOf(std::string_view name) const {
    const int k = IndexOf(name);
    return seedCounts.InRange(k) ? seedCounts[k] : 0;
}

void Inventory::AddSeed(const std::string& name) {
    const int k = IndexOf(name);
    if (k < 0) {
        seedNames.push_back(name);
        seedCounts.vec().resize(seedNames.size(), 0);
        seedCounts[seedNames.size() - 1] = 1;
        return;
    }
    // Someone may have shortened the counts; never write past them.
    if (!seedCounts.InRange(k)) seedCounts.vec().resize(seedNames.size(), 0);
    seedCounts[k] += 1;
}

}  // namespace regrow
