/*
 * Keeps named numbers as text pairs in memory, filled once by the constructor and written out
 * whole by `Save`. The changing methods set `changed_`, and `Save` clears it. With an empty path,
 * one string shared by the whole program stands in for the file, so a later object sees an earlier
 * one's numbers only after that one was saved.
 */
#include "records/stats_file.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/charconv.h"
#include "platform/services/player_settings.h"
#include "platform/services/whole_file.h"

namespace regrow {
namespace {

// A run without a save folder still keeps its numbers from scene to scene.
std::string& MemoryText() {
    static std::string text;
    return text;
}

}  // namespace

StatsFile::StatsFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) {
        entries_ = PlayerSettings::Parse(MemoryText());
        return;
    }
    std::string text;
    // A file that cannot be read leaves the list empty, and lookups then give their fallback.
    if (ReadWholeFile(path_, text)) entries_ = PlayerSettings::Parse(text);
}

std::string StatsFile::PathBeside(std::string_view settingsPath) {
    if (settingsPath.empty()) return {};
    // For "/a/b/settings.ini" this gives "/a/b/regrow-stats.ini".
    return (std::filesystem::path(settingsPath).parent_path() / kFileName).string();
}

bool StatsFile::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
}

double StatsFile::Get(std::string_view name, double fallback) const {
    for (const auto& [k, v] : entries_) {
        if (k != name) continue;
        double d = 0;
        // Text that is not a number from end to end counts as missing, so a caller gets its
        // fallback and not half a value.
        return port::ReadWhole(v, d) ? d : fallback;
    }
    return fallback;
}

void StatsFile::Set(std::string_view name, double value) {
    std::string text = port::NumberText(value);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
    if (it == entries_.end()) {
        entries_.emplace_back(std::string(name), std::move(text));
    } else {
        // Compared as text, the form that gets written: setting an equal number again does not
        // mark the file as changed.
        if (it->second == text) return;
        it->second = std::move(text);
    }
    changed_ = true;
}

void StatsFile::Erase(std::string_view name) {
    auto n = std::erase_if(entries_, [&](const auto& e) { return e.first == name; });
    if (n) changed_ = true;
}

void StatsFile::Replace(std::vector<std::pair<std::string, std::string>> entries) {
    entries_ = std::move(entries);
    changed_ = true;
}

bool StatsFile::Save() {
    changed_ = false;
    if (path_.empty()) {
        MemoryText() = PlayerSettings::Format(entries_);
        return true;
    }
    if (!WriteWholeFile(path_, PlayerSettings::Format(entries_))) {
        changed_ = true;  // tried again at the next save
        return false;
    }
    return true;
}

}  // namespace regrow
