// The game's own statistics: the recorder that counts them, and the
// STATISTICS page, opened from the summary at the game's end.
#include "content/game_scene.h"
#include "content/menu_pages.h"
#include "platform/ui/ui.h"
#include "stats/stats_page.h"
#include "stats/stats_recorder.h"

namespace regrow::content {

void BuildGameStats(GameLayout& g) {
    g.scene.Create("Stats").Add<StatsRecorder>();
    SceneObject& summary = g.environment.summary.Get();
    StatsPage& page = BuildStatsPage(g.kit, *g.canvas, &summary);
    // In the summary's empty header, above its text and the way home.
    g.kit.MakeButton(&summary, "StatsButton", "button_green", {0, 360}, "STATISTICS", {420, 150}, 40)
        .Bind(&page, &StatsPage::Open);
}

}  // namespace regrow::content
