/*
 * Turns the samples and events collected during a run into a folder of results: a CSV table, three
 * PNG charts and a Markdown summary that embeds the charts. Write builds one shared minutes
 * column, pairs it with values picked from the samples for each chart, and hands the specs to
 * report::Plot. It goes on after a failed file and returns false if it saw any failure.
 */
#include "autoplay/run_report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "autoplay/plot.h"
#include "environment/environment_changer.h"

namespace regrow::autoplay {

std::string RunReport::Csv() const {
    std::ostringstream out;
    out << "seconds,cash,cash_per_second,cash_per_tap,oxygen_per_frame,fill,state,taps,"
           "mushro,sakura,wisteria,level1,level2,level3,quests\n";
    for (const Sample& s : samples_) {
        char line[512];
        // The arguments must keep the order of the header's 15 columns. Money values carry six
        // significant digits, so 1234567 is written as 1.23457e+06.
        std::snprintf(line, sizeof line, "%.0f,%.6g,%.6g,%.6g,%.6g,%.6f,%d,%lld,%d,%d,%d,%d,%d,%d,%d\n", s.seconds,
                      s.cash, s.cashPerSecond, s.cashPerTap, s.oxygenRate, s.fill, s.state, s.taps, s.trees[0],
                      s.trees[1], s.trees[2], s.levels[0], s.levels[1], s.levels[2], s.quests);
        out << line;
    }
    return out.str();
}

bool RunReport::Write(const std::string& dir, const std::string& extra) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code overload does not throw; if the folder cannot be made, the files below fail
    // to open and clear ok.
    fs::create_directories(dir, ec);
    bool ok = true;
    {
        std::ofstream csv(dir + "/run.csv");
        csv << Csv();
        ok = ok && static_cast<bool>(csv);
    }
    using report::PlotSpec;
    using report::Series;
    std::vector<double> minutes;
    for (auto& s : samples_) minutes.push_back(s.seconds / 60);
    // Reads one field from every sample, in order, so the result lines up with minutes index by
    // index.
    auto column = [&](auto pick) {
        std::vector<double> v;
        for (auto& s : samples_) v.push_back(pick(s));
        return v;
    };
    PlotSpec cash;
    cash.title = "CASH AND INCOME (LOG SCALE)";
    // Zero amounts have no place on a log axis and show as gaps in the line.
    cash.logY = true;
    cash.series = {{"CASH", {40, 110, 200}, minutes, column([](const Sample& s) { return s.cash; })},
                   {"PER SECOND", {60, 160, 60}, minutes, column([](const Sample& s) { return s.cashPerSecond; })},
                   {"PER TAP", {220, 140, 20}, minutes, column([](const Sample& s) { return s.cashPerTap; })}};
    // SavePng stands before ok so that an earlier failure does not short-circuit this chart away.
    ok = report::Plot(cash).SavePng(dir + "/cash.png") && ok;
    PlotSpec oxygen;
    oxygen.title = "OXYGEN BAR FILL";
    oxygen.yMin = 0;
    // Fixes the axis at 0 to 1, so the state thresholds keep their height whatever the run
    // reached.
    oxygen.yMax = 1;
    oxygen.series = {{"FILL", {60, 160, 60}, minutes, column([](const Sample& s) { return s.fill; })}};
    using Env = EnvironmentChanger;
    oxygen.markers = {
        {Env::kBalancedFrom, "BALANCED"}, {Env::kStandartFrom, "STANDART"}, {Env::kProductiveFrom, "PRODUCTIVE"}};
    ok = report::Plot(oxygen).SavePng(dir + "/oxygen.png") && ok;
    PlotSpec taps;
    taps.title = "TAPS";
    taps.series = {{"TAPS", {200, 70, 70}, minutes, column([](const Sample& s) { return double(s.taps); })}};
    ok = report::Plot(taps).SavePng(dir + "/taps.png") && ok;

    std::ofstream md(dir + "/summary.md");
    md << "# Balance report\n\n";
    // A run without samples still gets its charts, with default axes, but no closing line.
    if (!samples_.empty()) {
        const Sample& last = samples_.back();
        char line[256];
        std::snprintf(line, sizeof line,
                      "Play time: %.1f minutes; taps: %lld; trees at the end: %d Mushro, %d Sakura, %d Wisteria.\n\n",
                      last.seconds / 60, last.taps, last.trees[0], last.trees[1], last.trees[2]);
        md << line;
    }
    md << "| minute | event |\n|---|---|\n";
    for (auto& e : events_) {
        char line[64];
        std::snprintf(line, sizeof line, "| %.1f | ", e.seconds / 60);
        // The text bypasses the small buffer, so its length is not limited by it.
        md << line << e.text << " |\n";
    }
    // The image links are relative and must match the file names saved above.
    md << "\n![cash](cash.png)\n\n![oxygen](oxygen.png)\n\n![taps](taps.png)\n\n" << extra;
    ok = ok && static_cast<bool>(md);
    return ok;
}

}  // namespace regrow::autoplay
