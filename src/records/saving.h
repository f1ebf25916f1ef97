#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/loop/engine.h"
#include "platform/scene/component.h"
#include "platform/store/prefs_store.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/planted_trees.h"

namespace regrow {

// How every saving component loads its record at start and stores it each
// step, so that no component writes that code again.
namespace saving {

RecordContext ContextFor(const Component& c);

// Reads the record under `key` into `loaded` (nothing when the key holds no
// record). True when a record was read.
template <class R>
bool Load(const Component& c, std::string_view key, std::optional<R>& loaded) {
    loaded = ReadRecord<R>(c.Prefs().GetString(key), ContextFor(c), key);
    return loaded.has_value();
}

// The load at start. When a record was read, `copyIn` takes its fields into
// the component and `writeBack` at once copies the component's values into
// `data`, so the first store after a load writes the loaded game and never
// the record defaults.
template <class R, class CopyIn, class WriteBack>
bool LoadAtStart(const Component& c, std::string_view key, std::optional<R>& loaded, R& data, CopyIn copyIn,
                 WriteBack writeBack) {
    if (!Load(c, key, loaded)) return false;
    copyIn(*loaded);
    writeBack(data);
    return true;
}

// Serializes `data` into `json` and stores it under `key`.
template <class R>
void Store(const Component& c, std::string_view key, const R& data, std::string& json) {
    WriteRecord(data, json);
    c.Prefs().SetString(key, json);
}

// "store, copy": the stored record trails the component by one step.
template <class R, class WriteBack>
void StoreThenCopy(const Component& c, std::string_view key, R& data, std::string& json, WriteBack writeBack) {
    Store(c, key, data, json);
    writeBack(data);
}

// "copy, store": the stored record holds this step's values.
template <class R, class WriteBack>
void CopyThenStore(const Component& c, std::string_view key, R& data, std::string& json, WriteBack writeBack) {
    writeBack(data);
    Store(c, key, data, json);
}

// Asks for the store to be flushed; the frame loop does it once at the end
// of the frame for everyone who asked.
inline void Flush(const Component& c) { c.engine().RequestFlush(); }

}  // namespace saving
}  // namespace regrow
