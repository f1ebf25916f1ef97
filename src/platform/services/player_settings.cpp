/*
 * Holds the settings as an ordered list of string pairs, loaded once and written back whole. Set
 * and SetAll pass values through Put, which cleans and stores them and tells whether anything
 * changed; only a change raises the revision and calls Write. Parse skips comments and malformed
 * lines, so the next write drops them from the file.
 */
#include "platform/services/player_settings.h"

#include <algorithm>

#include "platform/core/charconv.h"
#include "platform/services/whole_file.h"

namespace regrow {
namespace {

// Allows no '=', '#', space or line break, so a key written by Format is read back by Parse as the
// same key.
bool ValidKey(std::string_view key) {
    if (key.empty()) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

// Dropping '\r' at the end lets files with Windows line endings read the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

PlayerSettings::PlayerSettings(std::string path) : path_(std::move(path)) {
    std::string text;
    // An unreadable file leaves the list empty, and the first change then tries to create it.
    if (ReadWholeFile(path_, text)) entries_ = Parse(text);
}

std::vector<std::pair<std::string, std::string>> PlayerSettings::Parse(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c".
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        if (!ValidKey(key)) continue;
        std::string value(Trim(line.substr(eq + 1)));
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == key; });
        if (it != out.end())
            it->second = std::move(value);  // the last line of a key wins
        else
            out.emplace_back(std::string(key), std::move(value));
    }
    return out;
}

bool PlayerSettings::Has(std::string_view key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
}

std::string PlayerSettings::Get(std::string_view key, std::string_view fallback) const {
    for (const auto& e : entries_)
        if (e.first == key) return e.second;
    return std::string(fallback);
}

bool PlayerSettings::GetBool(std::string_view key, bool fallback) const {
    for (const auto& e : entries_) {
        if (e.first != key) continue;
        if (e.second == "1" || e.second == "on" || e.second == "true") return true;
        if (e.second == "0" || e.second == "off" || e.second == "false") return false;
        // The key is there but its value is no known word; case matters, so "On" gives the
        // fallback.
        return fallback;
    }
    return fallback;
}

double PlayerSettings::GetNumber(std::string_view key, double fallback) const {
    for (const auto& e : entries_) {
        if (e.first != key) continue;
        double v = 0;
        return port::ReadWhole(e.second, v) ? v : fallback;
    }
    return fallback;
}

PlayerSettings PlayerSettings::InMemoryCopy() const {
    PlayerSettings copy;
    // path_ stays empty, which makes Write return at once; the copy's revision starts again at 0.
    copy.entries_ = entries_;
    return copy;
}

void PlayerSettings::Set(std::string_view key, std::string_view value) {
    if (!Put(key, value)) return;
    ++revision_;
    Write();
}

void PlayerSettings::SetAll(const std::vector<std::pair<std::string, std::string>>& values) {
    bool changed = false;
    // Put stands before `||` so that it runs for each pair; the other way round, the first change
    // would skip the rest.
    for (const auto& [key, value] : values) changed = Put(key, value) || changed;
    if (!changed) return;
    ++revision_;
    Write();
}

bool PlayerSettings::Put(std::string_view key, std::string_view value) {
    if (!ValidKey(key)) return false;
    std::string v(value);
    // A line break would split the entry when read back: "a\nb=1" is stored as "a b=1", not as a
    // second key b.
    std::replace(v.begin(), v.end(), '\n', ' ');
    std::replace(v.begin(), v.end(), '\r', ' ');
    // Trimmed as Parse would do, so the value in memory equals the one a reload gives.
    v = std::string(Trim(v));
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    if (it != entries_.end()) {
        // Setting an equal value leaves the revision alone and costs no disk write.
        if (it->second == v) return false;
        it->second = std::move(v);
    } else {
        entries_.emplace_back(std::string(key), std::move(v));
    }
    return true;
}

void PlayerSettings::SetNumber(std::string_view key, double value) { Set(key, port::NumberText(value)); }

void PlayerSettings::Erase(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    if (it == entries_.end()) return;
    entries_.erase(it);
    ++revision_;
    Write();
}

std::string PlayerSettings::Format(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    for (const auto& [k, v] : entries) text += k + "=" + v + "\n";
    return text;
}

void PlayerSettings::Write() {
    if (path_.empty()) return;
    // The flag tells of the latest attempt only: a later write that succeeds clears it.
    writeFailed_ = !WriteWholeFile(path_, Text());
}

}  // namespace regrow
