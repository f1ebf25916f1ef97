#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace regrow {

// Lifetime statistics the save does not hold (cash earned in all, trees
// grown, the best time to save the world...): numbers in a small
// "name=value" file beside the save. Counting changes memory only; Save
// writes the file whole, through a temporary one. With no path the numbers
// live for the run of the program.
class StatsFile {
public:
    explicit StatsFile(std::string path);

    static constexpr std::string_view kFileName = "regrow-stats.ini";
    // The file beside the player's settings file ("" for none: memory only).
    static std::string PathBeside(std::string_view settingsPath);

    bool Has(std::string_view name) const;
    double Get(std::string_view name, double fallback = 0) const;
    void Set(std::string_view name, double value);
    void Add(std::string_view name, double amount) { Set(name, Get(name) + amount); }
    void Erase(std::string_view name);

    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
    void Replace(std::vector<std::pair<std::string, std::string>> entries);

    bool Save();
    bool changed() const { return changed_; }

private:
    std::string path_;
    std::vector<std::pair<std::string, std::string>> entries_;
    bool changed_ = false;
};

}  // namespace regrow
