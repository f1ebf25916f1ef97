/*
 * Builds the statistics text and switches between the page and the main menu. Open composes the
 * text once, before the panel shows, so the figures stay as they were at that moment until the
 * page is opened again. Compose draws on two sources: the current world's records in Prefs() and
 * the lifetime figures in the stats file. It has a running StatsRecorder write its pending counts
 * before that file is read.
 */
#include "stats/stats_page.h"

#include <cmath>

#include "economy/number_format.h"
#include "platform/loop/engine.h"
#include "platform/services/player_settings.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "records/saving.h"
#include "records/stats_file.h"
#include "services/play_named.h"
#include "stats/stat_names.h"
#include "stats/stats_recorder.h"

namespace regrow {
namespace {

// Rounds to the nearest second and treats negative times as 0. Hours appear only from 3600 up: 75
// gives "1:15", and 3725.4 gives "1:02:05".
std::string Clock(double seconds) {
    const long long s = std::llround(std::max(0.0, seconds));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

std::string Whole(double v) { return std::to_string(std::llround(v)); }

}  // namespace

void StatsPage::Click() { PlayNamed(*this, "ClickSound"); }

std::string StatsPage::Compose() const {
    using namespace stat_names;
    // What the game scene counted since it last wrote its file.
    if (auto* recorder = FindSingle<StatsRecorder>()) recorder->Save();
    // Must come after the recorder's Save above, or the counts still pending there would be
    // missing from the page.
    const StatsFile s(StatsFile::PathBeside(engine().settings().path()));
    const RecordContext ctx = saving::ContextFor(*this);
    auto record = [&](std::string_view key) { return ReadRecord<Data>(Prefs().GetString(key), ctx, key); };
    const auto timer = record(keys::MyTimerData);
    const auto taps = record(keys::MyTapData);
    const auto quests = record(keys::MyRewardData);
    // A missing record counts as no quests taken, just as a missing timer or tap record shows as 0
    // below.
    const int taken = quests ? quests->bird + quests->deer + quests->grass + quests->flower + quests->animal : 0;

    std::string t = "<color=#1E5A22>THIS WORLD</color>\n";
    t += "Play time " + Clock(timer ? timer->timer : 0) + "    Taps " + Whole(taps ? taps->tapCount : 0) + "\n";
    t += "Quests taken " + std::to_string(taken) + " of 5\n";
    static constexpr const char* kStates[] = {"", "Balanced", "Standart", "Productive"};
    // Starts at 1 because entry 0 is empty in both arrays; the two must keep the same order. These
    // times come from the stats file, unlike the rest of this section.
    for (int i = 1; i < 4; ++i) {
        t += std::string(kStates[i]) + " " + (s.Has(kReached[i]) ? "at " + Clock(s.Get(kReached[i])) : "not yet");
        t += i < 3 ? "   " : "\n";
    }
    t += "\n<color=#1E5A22>ALL YOUR WORLDS</color>\n";
    t += "Play time " + Clock(s.Get(kPlaySeconds)) + "    Taps " + Whole(s.Get(kTaps)) + "\n";
    t += "Cash earned " + ShortNumber(s.Get(kCashEarned)) + "\n";
    t += "Trees planted " + Whole(s.Get(kTreesPlanted)) + ", grown to adult " + Whole(s.Get(kTreesGrown)) + "\n";
    t += "Levels raised " + Whole(s.Get(kLevelsRaised)) + "    Resows " + Whole(s.Get(kResows)) + "\n";
    t += "Quests taken " + Whole(s.Get(kQuestsTaken)) + "    Coins taken " + Whole(s.Get(kCoinsTaken)) + "\n";
    t += "Worlds saved " + Whole(s.Get(kWorldsSaved)) + "\n";
    // Has tells a missing best time apart from a stored one, so a world never saved does not show
    // as 0:00.
    t += "Best time to save the world " + (s.Has(kBestSaveSeconds) ? Clock(s.Get(kBestSaveSeconds)) : "not yet");
    return t;
}

void StatsPage::Open() {
    Click();
    if (Text* b = body.get()) b->text = Compose();
    if (SceneObject* m = mainMenu.get()) m->Hide();
    if (SceneObject* p = panel.get()) p->Show();
}

void StatsPage::Close() {
    Click();
    if (SceneObject* p = panel.get()) p->Hide();
    if (SceneObject* m = mainMenu.get()) m->Show();
}

}  // namespace regrow
