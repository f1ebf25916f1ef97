/*
 * Leads a new player through a fixed list of steps by showing one line of text and sometimes a
 * pointer. Each late frame first moves past the steps the game state already satisfies, storing
 * the count in the settings, and then either shows the hint that fits the current screen or hides
 * everything.
 */
#include "content/first_run_guide.h"

#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "environment/end_game.h"
#include "environment/environment_changer.h"
#include "plants/plant_grow.h"
#include "platform/loop/engine.h"
#include "shell/guide_progress.h"
#include "tapping/screen_manager.h"
#include "tapping/tap_events.h"

namespace regrow::content {

namespace {
using Step = FirstRunGuide::Step;
constexpr int kSteps = static_cast<int>(Step::Count);
}  // namespace

void FirstRunGuide::OnStart() {
    // The stored count doubles as the number of the next step: 2 resumes at Seed. Counts of 6 or
    // more land on Count, where the guide is over.
    const int done = GuideProgress(engine().settings()).stepsDone();
    Begin(static_cast<Step>(done < kSteps ? done : kSteps));
}

void FirstRunGuide::Begin(Step s) {
    step_ = s;
    // Baseline for the Tap step, so that only taps made after the step began complete it.
    tapsAtBegin_ = taps ? taps->tapCount : 0;
}

bool FirstRunGuide::Done(Step s) const {
    auto anyPlanted = [&] {
        for (const ObjectRef& t : planted)
            if (t && t->shownSelf()) return true;
        return false;
    };
    switch (s) {
        case Step::Tap: return taps && taps->tapCount > tapsAtBegin_;
        case Step::Upgrade: return cash && (cash->cashPerTap > 1.0 || cash->cashPerSecond > 1.0);
        // A planted tree counts too, so an empty bag does not hold back a player who has already
        // used the seed.
        case Step::Seed: return (bag && bag->seedNames.size() > 0) || anyPlanted();
        case Step::Plant: return anyPlanted();
        case Step::Grow:
            for (const Ref<PlantGrow>& t : trees)
                if (t && t->plantGrowed) return true;
            return false;
        case Step::Bar: return environment && environment->environment != EnvironmentChanger::Environment::Unproductive;
        case Step::Count: return true;
    }
    return true;
}

void FirstRunGuide::Show(const char* text, Vec2 pointAt) {
    Text* w = words.get();
    if (!w) return;
    const auto where = static_cast<std::size_t>(screen ? screen->screenState : ScreenState::Tap);
    // Leaves the words where they are if the screen has no entry in wordsAt.
    if (where < wordsAt.size()) {
        SceneObject& o = w->object();
        o.localPosition = {wordsAt[where].x, wordsAt[where].y, o.localPosition.z};
    }
    if (w->text != text) w->text = text;
    w->object().Show();
    if (SceneObject* p = pointer.get()) {
        // A negative x means that there is nothing to point at, and the pointer is hidden.
        const bool points = pointAt.x >= 0;
        if (points) p->localPosition = {pointAt.x, pointAt.y + pointerAbove, p->localPosition.z};
        p->SetShown(points);
    }
}

void FirstRunGuide::Hide() {
    if (words) words->object().Hide();
    if (pointer) pointer->Hide();
}

void FirstRunGuide::OnLateFrame() {
    GuideProgress progress(engine().settings());
    // A loop, so a continued game passes several finished steps in one frame. The Count test must
    // come first: Done(Count) is true and would carry the step past the end.
    while (step_ != Step::Count && Done(step_)) {
        Begin(static_cast<Step>(static_cast<int>(step_) + 1));
        progress.SetStepsDone(static_cast<int>(step_));
    }
    // Checked after the loop, so steps still complete while the guide is silent.
    const bool quiet = yieldTo && yieldTo->shownSelf();
    if (step_ == Step::Count || !progress.on() || (end && end->end) || !screen || quiet) {
        Hide();
        return;
    }
    const ScreenState on = screen->screenState;
    const bool tap = on == ScreenState::Tap, garden = on == ScreenState::Productive;
    const bool choosing = palette && palette->shownSelf();
    // Taps earn nothing while the shop or the bag is open: no word of tapping then.
    const bool panelOpen = (shop && shop->isOpen) || (bag && bag->isOpen);
    constexpr Vec2 kNowhere{-1, -1};
    switch (step_) {
        case Step::Tap:
            if (tap && !panelOpen) return Show("Tap the garbage pile: every tap earns cash", pileAt);
            break;
        case Step::Upgrade:
            if (tap && !panelOpen) return Show("Save up for an upgrade below: more cash for every tap", kNowhere);
            break;
        case Step::Seed:
            if (tap) return Show("Open the SEED SHOP tab and buy a seed", kNowhere);
            break;
        case Step::Plant:
            if (tap) return Show("Go right to the garden to plant your seed", rightArrowAt);
            // Points at the slot only until the palette opens; then the seed is the next thing to
            // press.
            if (garden) return Show("Press a free slot, then your seed", choosing ? kNowhere : freeSlotAt);
            break;
        case Step::Grow:
            if (garden || tap) return Show("Once grown, your tree adds oxygen every second", kNowhere);
            break;
        case Step::Bar:
            return Show("Grown trees raise the O2/sec rate that fills the bar: at 20% the world changes", kNowhere);
        case Step::Count: break;
    }
    // Reached when the current step has no hint for this screen, which clears the hint left from
    // the last one.
    Hide();
}

}  // namespace regrow::content
