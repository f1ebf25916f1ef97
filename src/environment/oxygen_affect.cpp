/*
 * Keeps an oxygen rate and the total it adds up to, and draws the rate as the fill of a bar. Start
 * loads both values, puts the stored fill back into the bar's image and sets up a repeating
 * refresh of the rate label. Each frame then limits the total, writes the percentage, hands the
 * values to the saving, adds the rate to the total and last redraws the bar. The increase and
 * decrease methods change only the rate, which the frame step picks up.
 */
#include "environment/oxygen_affect.h"

#include <string>

#include "economy/cash_system.h"
#include "economy/number_format.h"
#include "environment/truncate.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/screens.h"

namespace regrow {

// The bar's fill is kept too, but it lives in the bar's image, not here.
template <>
struct SaveFields<OxygenAffect> {
    static constexpr auto fields = std::make_tuple(Keep(&OxygenAffect::oxygen, &Data::oxygen),
                                                   Keep(&OxygenAffect::oxygenAffect, &Data::oxygenAffect));
};

Image* OxygenAffect::FrontImage() const {
    SceneObject* bar = oxygenBar.get();
    SceneObject* front = bar ? front_.Child(*bar, "FrontImage") : nullptr;
    return front ? front->Get<Image>() : nullptr;
}

void OxygenAffect::IncreaseOxygenBar(float size) { oxygenAffect += size; }
void OxygenAffect::DecreaseOxygenBar(float size) { oxygenAffect -= size; }
// Scaled by frame time, so calling it each frame with 2 lowers the rate by about 2 per second.
void OxygenAffect::DecreaseOxygen(int multiplier) { oxygenAffect -= FrameTime() * static_cast<float>(multiplier); }
void OxygenAffect::UpdateOxygen() { oxygen += oxygenAffect; }

void OxygenAffect::UpdateOxygenBar(float multiplier) {
    // With the scale of 7.5e-8 set at start, a rate of 10 million gives a fill of 0.75.
    if (Image* img = FrontImage()) img->SetFillAmount(oxygenAffect * multiplier);
}

void OxygenAffect::O2Display() {
    if (!screen || !O2) return;
    switch (screen->screenState) {
        case ScreenState::Environment:
        case ScreenState::Productive: O2->Show(); break;
        case ScreenState::Tap: O2->Hide(); break;
        default: break;
    }
}

void OxygenAffect::o2Displayer() {
    Text* label = o2.get();
    if (!label) return;
    const float dt = FrameTime();
    // The first frame of a run has no frame time; a rate "per second" over it
    // means nothing, so the label keeps what it shows.
    if (!(dt > 0)) return;
    // The rate is per frame, so dividing by the frame time gives a rate per second: 10 at 0.02 s
    // shows as 500.
    const float perSecond = oxygenAffect / dt;
    const double shown = env_detail::TruncateToInt32(perSecond);
    if (cash)
        cash->CashExponent(shown, *label);
    else
        label->text = ShortNumber(shown);
}

void OxygenAffect::OnStart() {
    if (SceneObject* holder = FindObject("DisplayHolder")) screen = holder->Get<ScreenFlags>();
    if (SceneObject* gm = FindObject("GameManager")) cash = gm->Get<CashSystem>();

    oxygen = 0;
    oxygenBarValueChanger = 7.5e-8f;

    if (saving::LoadAtStart(*this, keys::MyOxygenData, loadedData, data)) {
        if (Image* img = FrontImage()) {
            img->SetFillAmount(loadedData->bar);
            // Takes the fill back from the image, so the record holds what the bar really shows.
            data.bar = img->fillAmount();
        } else {
            data.bar = loadedData->bar;
        }
    }

    if (o2) o2Displayer();
    CallRepeating(&OxygenAffect::o2Displayer, 3.0f, 3.0f);
}

void OxygenAffect::OnFrame() {
    O2Display();

    // OxygenIndicator can subtract from the total, so it is brought back to 0 before it is handed
    // to the saving.
    if (oxygen <= 0) oxygen = 0;

    if (Image* img = FrontImage(); img && oxygenLevelText) {
        const float scaled = img->fillAmount() * levelMultiplier;
        // The integer division drops the remainder: a fill of 0.456 times 10000 is about 4560,
        // shown as 45%.
        const int percent = env_detail::TruncateToInt32(scaled) / 100;
        if (!percentShown_.Holds(percent, oxygenLevelText->text)) {
            oxygenLevelText->text = std::to_string(percent) + "%";
            percentShown_.Took(percent, oxygenLevelText->text);
        }
    }

    saving::StoreThenCopy(*this, keys::MyOxygenData, data, myJsonStringOxygen, writtenFrom);
    if (Image* img = FrontImage()) bar = img->fillAmount();
    // The fill is not among the SaveFields, so it is put into the record by hand; without an image
    // the last known value is used.
    data.bar = bar;

    oxygen += oxygenAffect;

    UpdateOxygenBar(oxygenBarValueChanger);
}

}  // namespace regrow
