/*
 * Runs a level that drains with time and turns it into arrows, stars and a correction of the
 * oxygen total. OnFrame drains the level, limits it, picks the band, shows the matching star group
 * and then corrects the total. SetOxygenLevel has to run before the last two steps because both
 * read the starLevel it sets. The correction works together with OxygenAffect, which adds its full
 * rate to the same total each frame.
 */
#include "environment/oxygen_indicator.h"

#include <string>

#include "environment/oxygen_affect.h"

namespace regrow {

namespace {
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
}  // namespace

void OxygenIndicator::OnStart() {
    oxygen = FindSingle<OxygenAffect>();
    oxygenIndicatorLevel = 0.5f;
    decreaseSize = 0.05f;
    // At 0.0125 a tap, four taps a second make up for the drain of 0.05.
    increaseSize = 0.0125f;
}

void OxygenIndicator::OnFrame() {
    // Without taps the starting level of 0.5 is used up in ten seconds.
    oxygenIndicatorLevel -= decreaseSize * FrameTime();
    ResizeLevel();
    SetOxygenLevel();
    DisplayOff(stars);
    UpdateOxygenLevel();
}

void OxygenIndicator::ResizeLevel() {
    if (oxygenIndicator)
        if (Image* img = oxygenIndicator->Get<Image>()) img->SetFillAmount(oxygenIndicatorLevel);
    // Keeps the level within 0 to 1, so that a surplus is not saved up and SetOxygenLevel finds a
    // band for it.
    if (oxygenIndicatorLevel >= 1) oxygenIndicatorLevel = 1;
    if (oxygenIndicatorLevel <= 0) oxygenIndicatorLevel = 0;
}

void OxygenIndicator::SetOxygenLevel() {
    const float L = oxygenIndicatorLevel;
    // Within each band the arrows count up towards the band's top.
    auto band = [&](IndicatorLevel level, StarLevel stars, Color colour, float two, float three) {
        indicatorLevel = level;
        starLevel = stars;
        if (indicatorText) indicatorText->color = colour;
        // In the Normal band 0.62 shows one arrow, 0.67 two and 0.72 three.
        if (L < two)
            UpdateText(1);
        else if (L < three)
            UpdateText(2);
        else
            UpdateText(3);
    };
    // Tested from the top down, so each band needs only its lower bound.
    if (L >= 0.8f)
        band(IndicatorLevel::Fast, StarLevel::Advanced, kBlue, 0.85f, 0.9f);
    else if (L >= 0.6f)
        band(IndicatorLevel::Normal, StarLevel::Normal, kGreen, 0.65f, 0.7f);
    else if (L >= 0.4f)
        band(IndicatorLevel::Slow, StarLevel::Basic, kYellow, 0.45f, 0.5f);
    else if (L >= 0.2f)
        band(IndicatorLevel::Base, StarLevel::None, kWhite, 0.25f, 0.3f);
    else if (L >= 0.0f)
        band(IndicatorLevel::Decrease, StarLevel::None, kRed, 0.05f, 0.1f);
}

void OxygenIndicator::DisplayOff(const std::vector<ObjectRef>& activeObj) {
    (void)activeObj;  // bound with the star groups; the field is what counts
    // Stays null for None, which hides every star group.
    const char* wanted = nullptr;
    switch (starLevel) {
        case StarLevel::None: break;
        case StarLevel::Basic: wanted = "Stars1"; break;
        case StarLevel::Normal: wanted = "Stars2"; break;
        case StarLevel::Advanced: wanted = "Stars3"; break;
    }
    for (const ObjectRef& group : stars)
        if (group) group->SetShown(wanted && group->name == wanted);
}

void OxygenIndicator::UpdateOxygenLevel() {
    if (!oxygen) return;
    const float r = oxygen->oxygenAffect;
    switch (starLevel) {
        // Takes back part of the rate r that OxygenAffect adds per frame. With r = 10 the total
        // gains 0 for None, 4 for Basic (10 - 6), 8 for Normal (10 - 2) and the full 10 for
        // Advanced.
        case StarLevel::None: oxygen->oxygen -= r; break;
        case StarLevel::Basic: oxygen->oxygen += r * (-1.5f) / 2.5f; break;
        case StarLevel::Normal: oxygen->oxygen += r * (-0.5f) / 2.5f; break;
        case StarLevel::Advanced: break;
    }
}

void OxygenIndicator::UpdateText(int level) {
    if (!indicatorText) return;
    switch (level) {
        case 1: indicatorText->text = "  >  "; break;
        case 2: indicatorText->text = " >> "; break;
        case 3: indicatorText->text = ">>>"; break;
        default: break;
    }
}

// Adds a fixed step, while the method below scales by frame time. Neither limits the level;
// ResizeLevel does that in the next OnFrame.
void OxygenIndicator::IncreaseOxygenLevel(float cooldown) { oxygenIndicatorLevel += cooldown; }
void OxygenIndicator::DecreaseOxygenLevel(float cooldown) { oxygenIndicatorLevel -= FrameTime() * cooldown; }

}  // namespace regrow
