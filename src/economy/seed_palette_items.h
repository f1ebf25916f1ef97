#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class Inventory;

// "x" and the count as a whole number ("x3"), as bag slots and the palette show it.
std::string CountLabel(int count);

// The three seed counts shown on the seed palette.
class SeedPaletteItems : public Component {
public:
    Ref<Text> mushro;
    Ref<Text> sakura;
    Ref<Text> wisteria;

    void CheckSeedCounts();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Inventory* bag = nullptr;
};

}  // namespace regrow
