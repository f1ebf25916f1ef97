/*
 * Keeps one species' price, power and level prices, shows them on labels and saves them. The
 * species name selects an entry of kSlots, which supplies the record key, the five fields and the
 * text member to use. OnStart takes the asset's values, then lets stored ones replace them; each
 * fixed step refreshes the labels and stores the record. A plant with no matching name still gets
 * labels but has no slot to load or store.
 */
#include "plants/plant_properties.h"

#include <array>
#include <cstring>

#include "economy/cash_system.h"
#include "economy/number_format.h"
#include "plants/species_name.h"
#include "records/keys.h"
#include "records/saving.h"

namespace regrow {

namespace {

using KeptValue = Kept<PlantProperties, Data, double>;

// The five values of a species, in the record fields of that species.
constexpr std::array<KeptValue, 5> SpeciesFields(double Data::*power, double Data::*value, double Data::*factor,
                                                 double Data::*level2, double Data::*level3) {
    // The price and its factor are the shop's part of the species.
    return {Keep(&PlantProperties::plantPower, power),
            Keep<PlantProperties, Data, double>(&SeedPrice::plantValue, value),
            Keep<PlantProperties, Data, double>(&SeedPrice::prizeMultiplier, factor),
            Keep(&PlantProperties::level2Prize, level2), Keep(&PlantProperties::level3Prize, level3)};
}
// Must match the order of the array SpeciesFields returns; CheckNull reads the price through it.
constexpr std::size_t kValue = 1;  // plantValue's entry

// Where one species keeps its five values.
struct SpeciesSlot {
    std::string_view key;
    std::array<KeptValue, 5> fields;
    std::string PlantProperties::*json;
};

// Select returns these entries by position, so their order is fixed: M for MUSHRO, S for SAKURA, W
// for WISTERIA.
const SpeciesSlot kSlots[] = {
    {keys::MyShopDataM,
     SpeciesFields(&Data::plantPowerM, &Data::plantValueM, &Data::prizeMultiplierM, &Data::level2PrizeM,
                   &Data::level3PrizeM),
     &PlantProperties::myJsonStringPlantM},
    {keys::MyShopDataS,
     SpeciesFields(&Data::plantPowerS, &Data::plantValueS, &Data::prizeMultiplierS, &Data::level2PrizeS,
                   &Data::level3PrizeS),
     &PlantProperties::myJsonStringPlantS},
    {keys::MyShopDataW,
     SpeciesFields(&Data::plantPowerW, &Data::plantValueW, &Data::prizeMultiplierW, &Data::level2PrizeW,
                   &Data::level3PrizeW),
     &PlantProperties::myJsonStringPlantW},
};

// The species is chosen by the asset's own name, not the component's copy.
const SpeciesSlot* Select(const Plant* plant) {
    if (!plant) return nullptr;
    const std::string upper = UpperName(plant->plantName);
    if (upper == "MUSHRO") return &kSlots[0];
    if (upper == "SAKURA") return &kSlots[1];
    if (upper == "WISTERIA") return &kSlots[2];
    return nullptr;
}

}  // namespace

void PlantProperties::OnStart() {
    cash = FindSingle<CashSystem>();
    if (plant) {
        seedSprite = plant->seedSpriteArt;
        plantName = plant->plantName;
        growTime = plant->growTime;
    }
    if (SceneObject* first = object().Child(0))
        if (Image* img = first->Get<Image>()) img->sprite = seedSprite;
    // Must come before GetValues: run afterwards, it would overwrite the stored price and power
    // with the asset's starting values.
    if (plant) {
        plantPower = static_cast<double>(plant->plantPower);
        plantValue = plant->plantPrize;
        prizeMultiplier = plant->prizeMultiplier;
    }
    GetValues();
    // For a name of no species loadedData is still the new record, not a read one.
    if (Select(plant) && loadedData) Log("NotNull");
}

void PlantProperties::GetValues() {
    const SpeciesSlot* s = Select(plant);
    if (!s) return;
    saving::LoadAtStart(*this, s->key, loadedData, data, s->fields);
}

void PlantProperties::SetValues() {
    const SpeciesSlot* s = Select(plant);
    if (!s) return;
    saving::WriteBack(*this, data, s->fields);
}

void PlantProperties::DisplayDescription() {
    // This runs on every fixed step; bits are compared, so -0 never passes for 0.
    if (Text* t = plantDescription.get()) {
        // Comparing bits also lets an unchanged NaN count as the same, where == would rebuild the
        // text on every step. The text comparison catches a label changed by other code.
        const bool same = describedOnce_ && std::memcmp(&growTime, &describedGrowTime_, sizeof growTime) == 0 &&
                          std::memcmp(&plantPower, &describedPower_, sizeof plantPower) == 0 && t->text == described_;
        if (!same) {
            t->text.clear();
            t->text.append("Grow Time: ").append(PlainNumber(growTime)).append("s\n Oxygen Affect: ");
            t->text.append(PlainNumber(plantPower));
            describedGrowTime_ = growTime;
            describedPower_ = plantPower;
            described_ = t->text;
            describedOnce_ = true;
        }
    }
    if (Text* t = plantNameText.get()) {
        if (!namedOnce_ || plantName != namedFrom_ || t->text != named_) {
            t->text = UpperName(plantName);
            namedFrom_ = plantName;
            named_ = t->text;
            namedOnce_ = true;
        }
    }
}

// Puts the price back to the one in loadedData; the other four values stay. Does nothing without a
// known species or a loaded record.
void PlantProperties::CheckNull() {
    const SpeciesSlot* s = Select(plant);
    if (!s || !loadedData) return;
    plantValue = (*loadedData).*s->fields[kValue].field;
}

void PlantProperties::UpdatePlantPrize() { RaisePrice(); }

void PlantProperties::OnFixedStep() {
    DisplayDescription();
    // The label is rewritten only when the price or the label's text differs from what was last
    // recorded.
    if (Text* t = plantPrize.get(); t && !priceShown_.Holds(plantValue, t->text)) {
        if (cash)
            cash->CashExponent(plantValue, *t);
        else
            t->text = ShortNumber(plantValue);
        // Taken after the write, so that what is remembered is the text really on the label,
        // whichever branch made it.
        priceShown_.Took(plantValue, t->text);
    }
    const int species = SpeciesNow();
    if (species >= 0) {
        const SpeciesSlot& s = kSlots[species];
        // The slot's member pointer picks the text member of this species, so the three species
        // never share one.
        saving::StoreThenCopy(*this, s.key, data, this->*s.json, writtenFrom, s.fields);
    }
    saving::Flush(*this);
}

int PlantProperties::SpeciesNow() {
    if (!plant) return -1;
    // The name is compared as well as the pointer, since the same asset could be given another
    // name.
    if (plant != chosenFor_ || plant->plantName != chosenName_) {
        const SpeciesSlot* s = Select(plant);
        // The distance from the start of kSlots is the index: the WISTERIA entry gives 2. An
        // unknown name is remembered as -1 and not looked up again until the asset or name
        // changes.
        chosen_ = s ? static_cast<int>(s - kSlots) : -1;
        chosenFor_ = plant;
        chosenName_ = plant->plantName;
    }
    return chosen_;
}

}  // namespace regrow
