#pragma once
#include <optional>
#include <string>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "economy/seed_price.h"
#include "economy/shown_number.h"
#include "plants/plant.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class CashSystem;

// The changing values of one species (price, price factor, power, level
// prices). Starts from the species asset, stored per species every fixed
// step under "MyShopDataM", "MyShopDataS" or "MyShopDataW".
class PlantProperties final : public Component, public SavedRecord, public SeedPrice {
private:
    CashSystem* cash = nullptr;

public:
    const Plant* plant = nullptr;
    Ref<Text> plantPrize;
    Ref<Text> plantNameText;
    Ref<Text> plantDescription;
    const Sprite* seedSprite = nullptr;
    float growTime = 0;
    double plantPower = 0;
    double level2Prize = 0;
    double level3Prize = 0;
    std::string myJsonStringPlantM;
    std::string myJsonStringPlantS;
    std::string myJsonStringPlantW;

    void GetValues();
    void SetValues();
    void DisplayDescription();
    void CheckNull();
    void UpdatePlantPrize();

protected:
    void OnStart() override;
    void OnFixedStep() override;

private:
    // What the labels were last written from and with: the same values
    // write the same text, so it is made again only when a value changed or
    // something else wrote the label.
    ShownNumber<double> priceShown_;
    float describedGrowTime_ = 0;
    double describedPower_ = 0;
    std::string described_;
    std::string namedFrom_;
    std::string named_;
    bool describedOnce_ = false;
    bool namedOnce_ = false;
    // The species as last chosen, and from which asset and name: chosen
    // again only when one of them changed.
    int SpeciesNow();
    const Plant* chosenFor_ = nullptr;
    std::string chosenName_;
    int chosen_ = -1;
};

}  // namespace regrow
