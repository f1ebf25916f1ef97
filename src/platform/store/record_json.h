#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/store/prefs_store.h"
#include "platform/store/record_fields.h"

namespace regrow {

class AssetRegistry;
class Scene;
class DebugLog;
class ObjectRef;
template <class T>
class List;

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

namespace record_json {
// Of each member, what its text is made of: the value itself, the id of a
// referenced object, the asset itself (its name never changes).
template <class M>
struct Written {
    using type = M;
};
template <class T>
struct Written<List<T>> {
    using type = std::vector<typename Written<T>::type>;
};
// Flags as 64 to a word: comparing them one proxy at a time costs more than
// the rest of a tree record together.
template <>
struct Written<List<bool>> {
    using type = std::vector<unsigned long long>;
};
template <>
struct Written<ObjectRef> {
    using type = unsigned long long;
};

template <class Fields>
struct WrittenValues;
template <class... F>
struct WrittenValues<const std::tuple<F...>> {
    using type = std::tuple<typename Written<typename F::Member>::type...>;
};
}  // namespace record_json

// What a record's text was last written from, into which string, and where
// in it each member's value starts. Equal values write equal text, so a
// record whose values all match needs no new text, and a member that changed
// needs only its own value written again. Bit patterns are compared, so -0
// and NaN never pass for others.
template <class R>
struct RecordMemo {
    const std::string* text = nullptr;
    std::size_t size = 0;
    typename record_json::WrittenValues<decltype(RecordFields<R>::fields)>::type values{};
    std::array<std::uint32_t, FieldCount<R>()> valueAt{};
    std::string scratch;      // one value's new text
    PrefsStore::Mark stored;  // the store's mark of the text last stored from it
};

// Leaves `out` holding what WriteRecord writes for `record`: untouched when
// it still holds the text of values equal to the record's (as `memo`
// remembers them), otherwise with the values of the changed members written
// in place, or written whole. True when the text changed.
template <class R>
bool WriteRecordIfChanged(const R& record, std::string& out, RecordMemo<R>& memo);

}  // namespace regrow
