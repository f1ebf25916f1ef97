#include "economy/seed_palette_items.h"

#include <cstdio>

#include "economy/inventory.h"

namespace regrow {

std::string CountLabel(int count) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%d", count);
    return buf;
}

void SeedPaletteItems::OnStart() { bag = FindSingle<Inventory>(); }

void SeedPaletteItems::OnFrame() { CheckSeedCounts(); }

void SeedPaletteItems::CheckSeedCounts() {
    // Exact names: a "Wisteria" spelled with dotted i's is not this species.
    const auto show = [&](const Ref<Text>& label, std::string_view name) {
        if (Text* t = label.get()) t->text = CountLabel(bag ? bag->CountOf(name) : 0);
    };
    show(mushro, "Mushro");
    show(sakura, "Sakura");
    show(wisteria, "W\u0131ster\u0131a");
}

}  // namespace regrow
