#pragma once
#include <optional>
#include <string>

#include "platform/store/record_json.h"
#include "records/data.h"
#include "support/test_world.h"

namespace regrow::test {

// The record last stored under `key`, read back as the game would.
inline std::optional<Data> StoredData(const TestWorld& w, std::string_view key) {
    return ReadRecord<Data>(w.store.GetString(key), RecordContext{}, key);
}

inline void StoreData(TestWorld& w, std::string_view key, const Data& d) {
    std::string json;
    WriteRecord(d, json);
    w.store.SetString(key, json);
}

}  // namespace regrow::test
