#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace regrow {

// The preferences store: string values under string keys. Reading a key that
// holds nothing gives the empty string.
class PrefsStore {
public:
    // What a writer keeps of its last store under a key: the store's stamp of
    // that write. Only the store that made it reads it.
    struct Mark {
        const PrefsStore* store = nullptr;
        std::uint64_t stamp = 0;
    };

    virtual ~PrefsStore() = default;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // SetString for a writer that stores its record every frame. `same` says
    // `value` is the very text it stored with `mark` last time: while nobody
    // else has written the key since, the store may take it as done without
    // comparing the texts. `mark` is updated either way.
    virtual void SetStringAgain(std::string_view key, std::string_view value, bool same, Mark& mark) {
        (void)same;
        SetString(key, value);
        mark = {this, 0};
    }
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void EraseAll() = 0;
    // Makes every change so far durable, as one whole.
    virtual void Flush() = 0;
    // Moves written pages into the main file; `full` waits for readers and
    // truncates (quit, going to the background).
    virtual void Checkpoint(bool /*full*/) {}
    // Called on quit and every few minutes of play.
    virtual void Backup() {}
    // Every key with its text, sorted by key (scripts and tests read it back).
    virtual std::vector<std::pair<std::string, std::string>> Entries() const { return {}; }
};

}  // namespace regrow
