/*
 * Runs the built-in player on a headless game as fast as the machine allows and reports how it
 * went. Each round lets the player act, advances the driver by a sixtieth of a second and then
 * looks at the result. Once per second of play the scene is sampled into the report and shown as
 * progress. The loop ends shortly after the game does or at the frame limit, and then the totals
 * are gathered and written out.
 */
#include "autoplay/autoplay_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "economy/cash_system.h"
#include "environment/environment_changer.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"
#include "plants/species_name.h"
#include "quests/reward_upgrades.h"
#include "tapping/tap_events.h"
#include "platform/ui/ui.h"

namespace regrow::autoplay {

// False for an object without a button as well; AutoPlayer counts purchases by this answer.
bool DriverHands::Press(SceneObject& obj) {
    auto* b = obj.Get<Button>();
    return b && b->Press();
}

namespace {
// The names are indexed by the environment's numeric value, so their order must follow that enum.
const char* StateName(int s) {
    static const char* names[] = {"Unproductive", "Balanced", "Standart", "Productive"};
    return s >= 0 && s < 4 ? names[s] : "?";
}
// Fractions are cut off and minutes run on past 59: 125.9 seconds gives 2:05.
std::string Clock(double seconds) {
    char buf[32];
    int m = static_cast<int>(seconds / 60), sec = static_cast<int>(seconds) % 60;
    std::snprintf(buf, sizeof buf, "%3d:%02d", m, sec);
    return buf;
}
}  // namespace

// A component the scene lacks leaves its fields at the defaults of Sample, so sampling works in
// any scene.
Sample TakeSample(Engine& engine, double seconds) {
    Sample s;
    s.seconds = seconds;
    Scene& scene = engine.scene();
    if (auto* c = scene.FindSingle<CashSystem>()) {
        s.cash = c->cash;
        s.cashPerSecond = c->cashPerSecond;
        s.cashPerTap = c->cashPerTap;
    }
    if (auto* o = scene.FindSingle<OxygenAffect>()) s.oxygenRate = o->oxygenAffect;
    if (auto* e = scene.FindSingle<EnvironmentChanger>()) {
        s.fill = e->oxygenLevel;
        s.state = static_cast<int>(e->environment);
    }
    if (auto* t = scene.FindSingle<TapEvents>()) s.taps = t->tapCount;
    for (PlantGrow* tree : scene.FindAll<PlantGrow>()) {
        if (!tree->plant) continue;
        int i = SpeciesIndex(UpperName(tree->plant->plantName));
        // A tree of unknown species is left out of the species counts but still counted by level
        // below, so the two totals can differ.
        if (i >= 0) ++s.trees[i];
        // Levels outside 1 to 3 are counted as level 1, which also keeps the index within the
        // array.
        int lv = tree->level >= 1 && tree->level <= 3 ? tree->level : 1;
        ++s.levels[lv - 1];
    }
    if (auto* q = scene.FindSingle<RewardUpgrades>()) s.quests = q->bird + q->deer + q->grass + q->flower + q->animal;
    return s;
}

AutoplayResult RunAutoplay(HeadlessDriver& driver, const AutoplayOptions& opt, std::ostream& out) {
    AutoplayResult result;
    DriverHands hands(driver);
    AutoPlayer player(driver.engine(), hands, opt.seed, opt.newGame);
    const auto wallStart = std::chrono::steady_clock::now();
    // The limit is in frames at 60 a second and includes those spent in the menu: 10 minutes are
    // 36000 frames.
    const long long maxFrames = static_cast<long long>(opt.maxMinutes * 60 * 60);
    long long gameFrames = 0;  // frames of the game scene: its play time
    int lastState = -1;
    long long endedAt = -1;
    for (long long f = 0; f < maxFrames; ++f) {
        player.BeforeFrame();
        driver.Frame(1.0f / 60);
        ++result.frames;
        // Menu frames count towards result.frames and the limit, but not as play time.
        if (!player.inGame()) continue;
        ++gameFrames;
        double t = gameFrames / 60.0;
        if (gameFrames % 60 == 0) {
            Sample s = TakeSample(driver.engine(), t);
            result.report.Add(s);
            if (s.state != lastState) {
                // The first sample is announced only if its state is above 0, so a world starting
                // in state 0 prints nothing until it changes.
                if (lastState >= 0 || s.state > 0) {
                    std::string text = std::string("the world is ") + StateName(s.state);
                    result.report.Note(t, text);
                    out << (opt.terminal ? "\r\x1b[K" : "") << Clock(t) << "  " << text << "\n";
                }
                lastState = s.state;
            }
            // A terminal gets one line rewritten every second of play; other output gets a new
            // line every minute.
            bool line = opt.terminal ? true : gameFrames % (60 * 60) == 0;
            if (line) {
                char buf[320];
                // A fill of 0.5 marks 12 of the 24 cells. Fill may exceed 1, so it is capped, or
                // the bar would be computed longer than it is.
                int width = 24, filled = static_cast<int>(std::lround(std::min(1.0, s.fill) * width));
                char bar[32];
                for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
                bar[width] = '\0';
                std::snprintf(
                    buf, sizeof buf,
                    "%s [%s] cash %.3g  +%.3g/s  +%.3g/tap  O2 %.3g/frame  fill %5.1f%% %s  trees M%d S%d W%d "
                    "(L1 %d L2 %d L3 %d)  quests %d",
                    Clock(t).c_str(), bar, s.cash, s.cashPerSecond, s.cashPerTap, s.oxygenRate, s.fill * 100,
                    StateName(s.state), s.trees[0], s.trees[1], s.trees[2], s.levels[0], s.levels[1], s.levels[2],
                    s.quests);
                out << (opt.terminal ? "\r\x1b[K" : "") << buf << (opt.terminal ? "" : "\n");
                out.flush();
            }
        }
        // endedAt is set once, so the end is noted a single time and the 120 frames, two seconds
        // of play, are counted from there.
        if (endedAt < 0 && player.finished()) {
            endedAt = f;
            result.report.Note(t, "the game ends");
        }
        // Let the ended game run a moment, as a player reads the summary.
        if (endedAt >= 0 && f - endedAt >= 120) break;
    }
    // Progress on a terminal leaves its line open; this closes it before the result is printed.
    if (opt.terminal) out << "\n";
    result.finished = endedAt >= 0;
    // Read after the extra frames, while the summary text is still showing.
    result.summary = player.summary();
    result.playSeconds = gameFrames / 60.0;
    result.stats = player.stats();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (result.finished) {
        out << result.summary << "\n";
    } else {
        out << "The game did not end within " << opt.maxMinutes << " minutes of play.\n";
    }
    if (!opt.reportDir.empty()) {
        std::string extra = "## Purchases\n\n| kind | count |\n|---|---|\n";
        // The map keeps its kinds sorted, so reports of different runs list them in the same
        // order.
        for (auto& [kind, n] : result.stats.purchases) extra += "| " + kind + " | " + std::to_string(n) + " |\n";
        extra += "\nQuests taken: " + std::to_string(result.stats.questsTaken) +
                 "; coins collected: " + std::to_string(result.stats.coinsCollected) +
                 "; trees planted: " + std::to_string(result.stats.planted) + ".\n";
        // The fence keeps the summary's line breaks as they are in the Markdown report.
        if (result.finished) extra += "\nThe game's summary:\n\n```\n" + result.summary + "\n```\n";
        result.report.Write(opt.reportDir, extra);
    }
    return result;
}

}  // namespace regrow::autoplay
