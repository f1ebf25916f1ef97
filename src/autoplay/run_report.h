#pragma once
#include <string>
#include <vector>

namespace regrow::autoplay {

// One row of the run, once per simulated second.
struct Sample {
    double seconds = 0;
    double cash = 0, cashPerSecond = 0, cashPerTap = 0;
    double oxygenRate = 0;  // oxygen per frame
    double fill = 0;
    int state = 0;
    long long taps = 0;
    int trees[3] = {0, 0, 0};   // by species: Mushro, Sakura, Wisteria
    int levels[3] = {0, 0, 0};  // trees at level 1, 2, 3
    int quests = 0;
};

struct Event {
    double seconds;
    std::string text;
};

// The balance report of one run: CSV, plots and a short summary.
class RunReport {
public:
    void Add(const Sample& s) { samples_.push_back(s); }
    void Note(double seconds, std::string text) { events_.push_back({seconds, std::move(text)}); }
    const std::vector<Sample>& samples() const { return samples_; }
    const std::vector<Event>& events() const { return events_; }

    std::string Csv() const;
    // Writes run.csv, cash.png, oxygen.png, taps.png and summary.md into
    // `dir` (made if missing). `extra` goes at the end of the summary.
    bool Write(const std::string& dir, const std::string& extra) const;

private:
    std::vector<Sample> samples_;
    std::vector<Event> events_;
};

}  // namespace regrow::autoplay
