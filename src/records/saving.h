#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/core/list.h"
#include "platform/loop/engine.h"
#include "platform/scene/component.h"
#include "platform/store/prefs_store.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/planted_trees.h"

namespace regrow {

// One saved value of a component: its member and the record field that keeps
// it. Both have the same type, so nothing is converted on the way.
template <class C, class R, class M>
struct Kept {
    M C::*member;
    M R::*field;
};

template <class C, class R, class M>
constexpr Kept<C, R, M> Keep(M C::*member, M R::*field) {
    return {member, field};
}

// A saving component lists its kept values once, by specialising SaveFields;
// the load at start and the store each step both follow that one list.
// Specialise with: static constexpr auto fields = std::make_tuple(Keep(&C::a, &Data::a), ...);
template <class C>
struct SaveFields;

// How every saving component loads its record at start and stores it each
// step, so that no component writes that code again.
namespace saving {

RecordContext ContextFor(const Component& c);

// Record fields into the component. `fields` is a tuple or an array of Kept.
template <class C, class R, class Fields>
void CopyIn(C& c, const R& r, const Fields& fields) {
    std::apply([&](const auto&... k) { ((c.*k.member = r.*k.field), ...); }, fields);
}

// The component's values into the record.
template <class C, class R, class Fields>
void WriteBack(const C& c, R& r, const Fields& fields) {
    std::apply([&](const auto&... k) { ((r.*k.field = c.*k.member), ...); }, fields);
}

template <class C, class R>
void CopyIn(C& c, const R& r) {
    CopyIn(c, r, SaveFields<C>::fields);
}

template <class C, class R>
void WriteBack(const C& c, R& r) {
    WriteBack(c, r, SaveFields<C>::fields);
}

// Reads the record under `key` into `loaded` (nothing when the key holds no
// record). True when a record was read.
template <class R>
bool Load(const Component& c, std::string_view key, std::optional<R>& loaded) {
    loaded = ReadRecord<R>(c.Prefs().GetString(key), ContextFor(c), key);
    return loaded.has_value();
}

// The load at start. When a record was read, its fields go into the
// component and the component's values at once back into `data`, so the
// first store after a load writes the loaded game and never the record
// defaults.
template <class C, class R, class Fields>
bool LoadAtStart(C& c, std::string_view key, std::optional<R>& loaded, R& data, const Fields& fields) {
    if (!Load(c, key, loaded)) return false;
    CopyIn(c, *loaded, fields);
    WriteBack(c, data, fields);
    return true;
}

template <class C, class R>
bool LoadAtStart(C& c, std::string_view key, std::optional<R>& loaded, R& data) {
    return LoadAtStart(c, key, loaded, data, SaveFields<C>::fields);
}

// While one lives, every store serializes its record again, as if no text
// were ever known to be unchanged: the test that holds the two ways side by
// side uses it.
class WriteEveryText {
public:
    WriteEveryText() { ++depth_; }
    ~WriteEveryText() { --depth_; }
    WriteEveryText(const WriteEveryText&) = delete;
    WriteEveryText& operator=(const WriteEveryText&) = delete;
    static bool active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

// Stores `data` under `key` as the text in `json`: serialized anew only when
// a field changed since `json` was written (`memo` knows), since equal fields
// write equal text. The text is stored every time all the same: another
// component may have stored its own under the same key since, or a new game
// erased it; the store knows whether it still holds this one.
template <class R>
void Store(const Component& c, std::string_view key, const R& data, std::string& json, RecordMemo<R>& memo) {
    if (WriteEveryText::active()) {
        WriteRecord(data, json);
        memo = RecordMemo<R>{};
        c.Prefs().SetString(key, json);
        return;
    }
    const bool same = !WriteRecordIfChanged(data, json, memo);
    c.Prefs().SetStringAgain(key, json, same, memo.stored);
}

// "store, copy": the stored record trails the component by one step.
template <class C, class R, class Fields>
void StoreThenCopy(const C& c, std::string_view key, R& data, std::string& json, RecordMemo<R>& memo,
                   const Fields& fields) {
    Store(c, key, data, json, memo);
    WriteBack(c, data, fields);
}

template <class C, class R>
void StoreThenCopy(const C& c, std::string_view key, R& data, std::string& json, RecordMemo<R>& memo) {
    StoreThenCopy(c, key, data, json, memo, SaveFields<C>::fields);
}

// "copy, store": the stored record holds this step's values.
template <class C, class R>
void CopyThenStore(const C& c, std::string_view key, R& data, std::string& json, RecordMemo<R>& memo) {
    WriteBack(c, data);
    Store(c, key, data, json, memo);
}

// Asks for the store to be flushed; the frame loop does it once at the end
// of the frame for everyone who asked.
inline void Flush(const Component& c) { c.engine().RequestFlush(); }

// --- Per-slot values: a tree keeps its own values at its slot's index of
// the lists of the shared tree record.

enum class Way { LoadAndStore, LoadOnly, StoreOnly };

// The record may name a value more plainly than the component holds it (a
// species asset as the species of the tree record).
template <class C, class R, class M, class F>
struct KeptSlot {
    M C::*member;
    List<F> R::*field;
    Way way = Way::LoadAndStore;
};

template <class C, class R, class M, class F>
constexpr KeptSlot<C, R, M, F> KeepSlot(M C::*member, List<F> R::*field, Way way = Way::LoadAndStore) {
    return {member, field, way};
}

// Stored lists may have any length; a slot outside one is left alone.
template <class C, class R, class Fields>
void CopyInSlot(C& c, const R& r, int slot, const Fields& fields) {
    std::apply(
        [&](const auto&... k) {
            ((k.way != Way::StoreOnly && (r.*k.field).InRange(slot)
                  ? void(c.*k.member = static_cast<std::remove_cvref_t<decltype(c.*k.member)>>((r.*k.field)[slot]))
                  : void()),
             ...);
        },
        fields);
}

// Per-slot lists must cover every slot a tree can stand in, or a tree planted
// there would never be marked and would be lost on the next start.
template <class T>
bool CoverSlot(List<T>& l, int slot) {
    if (slot < 0 || slot >= static_cast<int>(PlantedTrees::kSlots)) return false;
    while (!l.InRange(slot)) l.push_back(T{});
    return true;
}

template <class C, class R, class Fields>
void WriteBackSlot(const C& c, R& r, int slot, const Fields& fields) {
    std::apply(
        [&](const auto&... k) {
            ((k.way != Way::LoadOnly && CoverSlot(r.*k.field, slot) ? void((r.*k.field)[slot] = c.*k.member) : void()),
             ...);
        },
        fields);
}

}  // namespace saving
}  // namespace regrow
