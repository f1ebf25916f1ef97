#pragma once
#include <optional>
#include <string>

#include "economy/shown_number.h"
#include "platform/scene/component.h"
#include "platform/scene/kept_lookup.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class ScreenFlags;
class CashSystem;

// The oxygen rate (per frame) and the total it adds up to; the bar's fill is
// the rate times a fixed scale.
class OxygenAffect final : public Component, public SavedRecord {
public:
    ScreenFlags* screen = nullptr;  // the ScreenManager on "DisplayHolder"
    CashSystem* cash = nullptr;     // on "GameManager"; only for the short number form

    ObjectRef oxygenBar;  // its child "FrontImage" carries the fill image
    ObjectRef O2;         // the rate panel
    Ref<Text> oxygenLevelText;
    Ref<Text> o2;  // may be absent

    float oxygenAffect = 0;  // authored start value, 0..1
    float oxygen = 0;
    float oxygenBarValueChanger = 0;  // 7.5e-8 from the start on
    float levelMultiplier = 10000;
    float bar = 0;
    std::string myJsonStringOxygen;

    void IncreaseOxygenBar(float size);
    void DecreaseOxygenBar(float size);
    void DecreaseOxygen(int multiplier);
    void UpdateOxygen();
    void UpdateOxygenBar(float multiplier);
    void O2Display();
    void o2Displayer();

    // The fill image: the Image on oxygenBar's child "FrontImage", or nothing.
    Image* FrontImage() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    mutable KeptLookup front_;
    ShownNumber<int> percentShown_;
};

}  // namespace regrow
