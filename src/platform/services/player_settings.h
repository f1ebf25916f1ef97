#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace regrow {

// The player's own settings (guide, volumes, full screen...): a small
// "key=value" file beside the save, never keys of the save itself. Keys this
// build does not know are kept as they are, so an older build never drops a
// newer one's settings. With no path the settings live in memory only.
class PlayerSettings {
public:
    PlayerSettings() = default;
    explicit PlayerSettings(std::string path);
    // A plain copy would write to the same file: a copy is asked for by name.
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;
    PlayerSettings(PlayerSettings&&) = default;
    PlayerSettings& operator=(PlayerSettings&&) = default;

    // The same settings bound to no file: changing the copy never writes.
    PlayerSettings InMemoryCopy() const;

    const std::string& path() const { return path_; }
    bool Has(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    bool GetBool(std::string_view key, bool fallback) const;
    double GetNumber(std::string_view key, double fallback) const;

    // A changed value is written at once, through a temporary file, so a
    // crash never leaves half a file. Keys are [A-Za-z0-9_.-]; a line break
    // in a value is stored as a space.
    void Set(std::string_view key, std::string_view value);
    // Several values in one write, so they change together.
    void SetAll(const std::vector<std::pair<std::string, std::string>>& values);
    void SetBool(std::string_view key, bool value) { Set(key, value ? "1" : "0"); }
    void SetNumber(std::string_view key, double value);
    void Erase(std::string_view key);

    // Grows with every change, so a watcher polls it each frame for free.
    unsigned long revision() const { return revision_; }
    // The last write could not be made (the settings still hold in memory).
    bool writeFailed() const { return writeFailed_; }

    // The text of the file, as written.
    std::string Text() const { return Format(entries_); }
    // "key=value" lines, the settings' and the stats file's both.
    static std::string Format(const std::vector<std::pair<std::string, std::string>>& entries);
    static std::vector<std::pair<std::string, std::string>> Parse(std::string_view text);

private:
    bool Put(std::string_view key, std::string_view value);  // whether it changed anything
    void Write();

    std::string path_;
    std::vector<std::pair<std::string, std::string>> entries_;
    unsigned long revision_ = 0;
    bool writeFailed_ = false;
};

}  // namespace regrow
