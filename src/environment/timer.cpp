/*
 * Counts play time and, once the oxygen bar is full, shows a summary of seconds and taps. OnStart
 * schedules ChaseTime for 5 seconds later; that first call sets begin, and from then on OnFrame
 * repeats it. Showing the summary sets gameFinished, which stops the count.
 */
#include "environment/timer.h"

#include <string>

#include "environment/end_game.h"
#include "environment/oxygen_affect.h"
#include "environment/truncate.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/tap_tally.h"

namespace regrow {

template <>
struct SaveFields<Timer> {
    static constexpr auto fields = std::make_tuple(Keep(&Timer::timer, &Data::timer));
};

void Timer::OnStart() {
    oxygen = FindSingle<OxygenAffect>();
    tap = FindSingle<TapTally>();
    finish = false;
    begin = false;
    if (timerText) timerText->object().Hide();
    CallLater(&Timer::ChaseTime, 5.0f);
    gameFinished = false;
    endedWhenStored = EndGame::EndedWhenStored(*this);
    saving::LoadAtStart(*this, keys::MyTimerData, loadedData, data);
}

void Timer::OnFrame() {
    // Counted before the store below, so the record includes this frame's time.
    if (!gameFinished && !endedWhenStored) timer += FrameTime();
    if (begin) ChaseTime();
    saving::StoreThenCopy(*this, keys::MyTimerData, data, myJsonStringTimer, writtenFrom);
}

void Timer::ChaseTime() {
    begin = true;
    Image* front = oxygen ? oxygen->FrontImage() : nullptr;
    // finish latches: if the bar later drops below full, the summary is still refreshed.
    if (front && front->fillAmount() >= 1.0f)
        finish = true;
    else if (!finish)
        return;

    const int taps = tap ? tap->tapCount : 0;
    std::string summary = "YOU SAVED THE ENVIRONMENT IN ";
    // Whole seconds only: 83.9 is shown as 83.
    summary += std::to_string(env_detail::TruncateToInt32(timer));
    summary += " SECONDS\n\n YOU CLICKED ";
    summary += std::to_string(taps);
    summary += " TIMES!!!";

    if (Text* label = timerText.get()) {
        label->text = summary;
        DisplayTimerText();
    }
}

void Timer::DisplayTimerText() {
    gameFinished = true;
    if (timerText) timerText->object().Show();
}

void Timer::DestroyTimerText() {
    if (timerText) timerText->object().Hide();
}

}  // namespace regrow
