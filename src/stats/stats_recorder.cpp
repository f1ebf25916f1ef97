/*
 * Turns the running totals of the game's components into lifetime statistics. Each late frame
 * Watch compares every total with the value last seen and adds a rise to pending_, while firsts
 * and saved worlds go straight into stats_. Save moves pending_ into stats_ and writes the file,
 * on a timer, on request and at destruction. OnStart has to create stats_ first; until then
 * OnLateFrame and Save do nothing.
 */
#include "stats/stats_recorder.h"

#include <algorithm>

#include "economy/cash_system.h"
#include "environment/end_game.h"
#include "environment/environment_changer.h"
#include "environment/timer.h"
#include "platform/loop/engine.h"
#include "platform/services/player_settings.h"
#include "platform/ui/ui.h"
#include "plants/plant_grow.h"
#include "plants/plant_system.h"
#include "quests/reward_upgrades.h"
#include "stats/stat_names.h"
#include "tapping/reward_cash.h"
#include "tapping/tap_events.h"

namespace regrow {
namespace {

int Quests(const RewardUpgrades& q) { return q.bird + q.deer + q.grass + q.flower + q.animal; }

}  // namespace

void StatsRecorder::OnStart() {
    stats_.emplace(StatsFile::PathBeside(engine().settings().path()));
    cash_ = FindSingle<CashSystem>();
    taps_ = FindSingle<TapEvents>();
    timer_ = FindSingle<Timer>();
    plants_ = FindSingle<PlantSystem>();
    quests_ = FindSingle<RewardUpgrades>();
    coins_ = FindSingle<RewardCash>();
    environment_ = FindSingle<EnvironmentChanger>();
    end_ = FindSingle<EndGame>();
    // A coin is gone the frame it is taken: its press is what counts.
    if (coins_)
        for (const ObjectRef& coin : coins_->rewardCoins)
            if (SceneObject* o = coin.get())
                if (auto* b = o->Get<Button>()) b->Bind(this, &StatsRecorder::CoinTaken);
    // A world younger than the one last seen is a new one: its firsts start over.
    if (timer_ && timer_->timer + 1 < stats_->Get(stat_names::kWorldSeconds)) {
        // The one-second margin above tolerates a small step back: with 100 last seen, 99.5 keeps
        // the firsts and 98 erases them. Entry 0 has no name and is skipped.
        for (std::string_view name : stat_names::kReached)
            if (!name.empty()) stats_->Erase(name);
    }
    // Takes the present totals as the baseline, so amounts already there are not counted as gains.
    // It follows the erase because it can already set a first for the current state.
    Watch(false);
}

// Only rises are counted, but the seen values also follow a fall. Cash going 100, 80, 95 over
// three frames adds 15, not -5; a gain and a spend within one frame count only as their net rise.
// Requires stats_ to exist, which both callers ensure.
void StatsRecorder::Watch(bool count) {
    using namespace stat_names;
    StatsFile& s = *stats_;
    if (cash_) {
        if (count && cash_->cash > cash_seen_) Count(cCash, cash_->cash - cash_seen_);
        cash_seen_ = cash_->cash;
    }
    if (taps_) {
        if (count && taps_->tapCount > taps_seen_) Count(cTaps, taps_->tapCount - taps_seen_);
        taps_seen_ = taps_->tapCount;
    }
    if (timer_) {
        if (count && timer_->timer > timer_seen_) Count(cSeconds, timer_->timer - timer_seen_);
        timer_seen_ = timer_->timer;
    }
    if (plants_) {
        if (count && plants_->plantedSeedCount > planted_seen_)
            Count(cPlanted, plants_->plantedSeedCount - planted_seen_);
        planted_seen_ = plants_->plantedSeedCount;
    }
    if (quests_) {
        const int n = Quests(*quests_);
        if (count && n > quests_seen_) Count(cQuests, n - quests_seen_);
        quests_seen_ = n;
    }
    const float now = timer_ ? timer_->timer : 0;
    if (environment_) {
        const int state = static_cast<int>(environment_->environment);
        // Fills in earlier states too: state 2 first seen at 300 seconds gives both 1 and 2 that
        // time if neither has one. A stored time is never overwritten here, and the bound of 4
        // matches kReached.
        for (int i = 1; i <= state && i < 4; ++i)
            if (!s.Has(kReached[i])) s.Set(kReached[i], now);
    }
    if (end_) {
        // Only the step from not ended to ended counts, so a flag that stays set adds one world,
        // not one per frame.
        if (count && end_->end && !ended_) {
            s.Add(kWorldsSaved, 1);
            if (!s.Has(kBestSaveSeconds) || now < s.Get(kBestSaveSeconds)) s.Set(kBestSaveSeconds, now);
        }
        ended_ = end_->end;
    }
    // Before settleFrames is reached, WatchTrees still runs to refresh its baselines but counts
    // nothing.
    WatchTrees(count && frames_ >= settleFrames);
}

// Compares the holders in the first 15 slots with what each held last frame. An empty or locked
// slot is reset, so the next tree there begins with a fresh baseline.
void StatsRecorder::WatchTrees(bool count) {
    if (!plants_) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& seen = slots_[i];
        SceneObject* tree = i < plants_->holders.size() ? plants_->holders[i].get() : nullptr;
        PlantGrow* g = tree ? tree->Get<PlantGrow>() : nullptr;
        if (!g || !g->isUnlocked) {
            seen = Slot{};
            continue;
        }
        // A different tree object in the slot only sets the baseline; its level or growth is not a
        // gain.
        if (count && seen.tree == tree) {
            if (g->plantGrowed && !seen.grown) Count(cGrown, 1);
            // Counts one raise per frame however far the level moved: 1 to 3 adds one. Reaching
            // level 1 adds none.
            if (g->level > seen.level && g->level >= 2) Count(cLevels, 1);
            if (seen.plant && g->plant && g->plant != seen.plant) Count(cResows, 1);
        }
        seen = Slot{tree, g->plant, g->plantGrowed, g->level};
    }
}

void StatsRecorder::OnLateFrame() {
    if (!stats_) return;
    ++frames_;
    // A world continued after it was saved ends again: that end is not another.
    if (frames_ == 1 && environment_ && environment_->oxygenLevel >= 1) ended_ = true;
    Watch(true);
    sinceSave_ += FrameTime();
    if (sinceSave_ >= saveEverySeconds) Save();
}

// Also restarts the interval, so a save asked for by the statistics page puts off the next timed
// one.
void StatsRecorder::Save() {
    if (!stats_) return;
    sinceSave_ = 0;
    using namespace stat_names;
    // Must follow the order of the Counter enum, since the same index picks the name and the
    // pending amount.
    static constexpr std::string_view kNames[cCounters] = {kCashEarned,   kTaps,        kPlaySeconds,
                                                           kTreesPlanted, kQuestsTaken, kTreesGrown,
                                                           kLevelsRaised, kResows,      kCoinsTaken};
    for (int i = 0; i < cCounters; ++i) {
        if (pending_[i] != 0) stats_->Add(kNames[i], pending_[i]);
        // Cleared once handed over, or the next save would add the same amount again.
        pending_[i] = 0;
    }
    // The next OnStart compares its timer with this to recognise a new world.
    if (timer_) stats_->Set(kWorldSeconds, timer_->timer);
    if (stats_->changed()) stats_->Save();
}

void StatsRecorder::CoinTaken() { Count(cCoins, 1); }

// Keeps the counts made since the last timed save, which would otherwise go with pending_.
void StatsRecorder::OnDestroyed() { Save(); }

}  // namespace regrow
