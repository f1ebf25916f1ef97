#pragma once
#include <array>
#include <optional>

#include "platform/scene/component.h"
#include "records/stats_file.h"

namespace regrow {

class CashSystem;
class EndGame;
class EnvironmentChanger;
class Plant;
class PlantSystem;
class RewardCash;
class RewardUpgrades;
class TapEvents;
class Timer;

// Counts, in the game scene, what the save does not keep for a lifetime:
// it only watches the game's components, never changes them, and writes
// the stats file beside the save every few seconds and when the scene ends.
class StatsRecorder final : public Component {
public:
    float saveEverySeconds = 5;
    // Frames in which restored trees settle before their changes count.
    int settleFrames = 10;

    // Writes what is counted so far (the statistics page reads the file).
    void Save();
    const StatsFile* stats() const { return stats_ ? &*stats_ : nullptr; }
    // Bound beside each reward coin's own operation.
    void CoinTaken();

protected:
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    struct Slot {
        const void* tree = nullptr;  // the tree object seen in the slot
        const Plant* plant = nullptr;
        bool grown = false;
        int level = 0;
    };
    void Watch(bool count);
    void WatchTrees(bool count);

    // What was counted since the file last took it: adding to the file's
    // text every frame would write numbers into strings every frame.
    enum Counter { cCash, cTaps, cSeconds, cPlanted, cQuests, cGrown, cLevels, cResows, cCoins, cCounters };
    void Count(Counter c, double amount) { pending_[c] += amount; }
    std::array<double, cCounters> pending_{};

    std::optional<StatsFile> stats_;
    CashSystem* cash_ = nullptr;
    TapEvents* taps_ = nullptr;
    Timer* timer_ = nullptr;
    PlantSystem* plants_ = nullptr;
    RewardUpgrades* quests_ = nullptr;
    RewardCash* coins_ = nullptr;
    EnvironmentChanger* environment_ = nullptr;
    EndGame* end_ = nullptr;

    double cash_seen_ = 0;
    int taps_seen_ = 0;
    float timer_seen_ = 0;
    int planted_seen_ = 0;
    int quests_seen_ = 0;
    bool ended_ = false;
    std::array<Slot, 15> slots_{};
    int frames_ = 0;
    float sinceSave_ = 0;
};

}  // namespace regrow
