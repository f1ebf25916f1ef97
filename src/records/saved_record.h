#pragma once
#include <optional>

#include "platform/store/record_json.h"
#include "records/data.h"

namespace regrow {

// What every saving component holds: its record `data` and the one read at
// start, `loadedData`, both there from its creation with the class defaults;
// and what its stored text was last written from.
struct SavedRecord {
    Data data;
    std::optional<Data> loadedData = Data{};
    RecordMemo<Data> writtenFrom;
};

}  // namespace regrow
