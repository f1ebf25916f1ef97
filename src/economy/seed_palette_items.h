#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class Inventory;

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
