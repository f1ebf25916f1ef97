#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/record_fields.h"

namespace regrow {

class AssetRegistry;
class Scene;
class DebugLog;

// What reading needs to resolve references: assets by name, scene objects by
// id (only objects of this run resolve).
struct RecordContext {
    const AssetRegistry* assets = nullptr;
    const Scene* scene = nullptr;
    DebugLog* log = nullptr;
};

// Writes `record` as one compact JSON object, members in field order, into
// `out` (replacing its contents; its capacity is reused).
template <class R>
void WriteRecord(const R& record, std::string& out);

// Reads a record: a new record with the class defaults, overwritten by the
// members present. The empty string is no record, silently; any other text
// that is not a record of this type is no record, with one log line naming
// `key`.
template <class R>
std::optional<R> ReadRecord(std::string_view text, const RecordContext& ctx, std::string_view key);

}  // namespace regrow
