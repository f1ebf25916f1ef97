/*
 * Keeps values in a sorted map that lasts only as long as the object; Flush just counts its calls,
 * so nothing becomes durable.
 */
#pragma once
#include <map>
#include <string>

#include "platform/store/prefs_store.h"

namespace regrow {

// A store kept in memory: tests, and the fallback when no file can be written.
class MemoryStore : public PrefsStore {
public:
    void SetString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    std::string GetString(std::string_view key) const override {
        // The map's std::less<> lets find compare the string_view directly, with no temporary
        // std::string.
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    void EraseAll() override { values_.clear(); }
    void Flush() override { ++flushes_; }
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    std::vector<std::pair<std::string, std::string>> Entries() const override {
        // Map order already sorts the pairs by key.
        return {values_.begin(), values_.end()};
    }
    int flushes() const { return flushes_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
    int flushes_ = 0;
};

}  // namespace regrow
