#pragma once
// The machinery behind WriteRecord/ReadRecord. Only the files that
// instantiate them for a record type include this; everyone else uses
// record_json.h.
#include <algorithm>
#include <array>
#include "platform/core/charconv.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/list.h"
#include "platform/store/record_fields.h"
#include "platform/store/record_json.h"

namespace regrow::record_json {

// Limits on what reading accepts; anything beyond is a damaged record.
inline constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxListLength = 4096;
inline constexpr int kMaxDepth = 8;

// Appends JSON into a string, reusing its capacity: the string is opened up
// to its capacity once and cut back to what was written at the end.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {
        out_.resize(out_.capacity());
        p_ = out_.data();
        end_ = p_ + out_.size();
    }
    ~Writer() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    std::size_t size() const { return static_cast<std::size_t>(p_ - out_.data()); }
    void Reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    }
    void Put(char c) {
        Reserve(1);
        *p_++ = c;
    }
    void Raw(const char* s, std::size_t n) {
        Reserve(n);
        std::memcpy(p_, s, n);
        p_ += n;
    }
    // Shortest text that reads back as the same value of F. JSON has no
    // inf or NaN, and one such value must not make a whole save unreadable:
    // ±inf is written as the largest finite value with its sign, NaN as 0.
    template <class F>
    void Number(F v) {
        static_assert(std::is_floating_point_v<F>);
        if (!std::isfinite(v)) v = std::isnan(v) ? F(0) : std::copysign(std::numeric_limits<F>::max(), v);
        Reserve(32);
        if (char* end = WholeNumber(p_, v))
            p_ = end;
        else
            p_ = port::to_chars(p_, end_, v).ptr;
    }
    template <class I>
    void Integer(I v) {
        static_assert(std::is_integral_v<I>);
        Reserve(24);
        p_ = port::to_chars(p_, end_, v).ptr;
    }
    void Bool(bool v) { v ? Raw("true", 4) : Raw("false", 5); }
    void Null() { Raw("null", 4); }
    void String(std::string_view s);

private:
    // Whole numbers through the integer path, which is several times faster;
    // nullptr where to_chars would pick the exponent form (1e+05) or keep a
    // sign (-0), so the text is always what to_chars writes.
    template <class F>
    static char* WholeNumber(char* p, F v) {
        constexpr F kExact = sizeof(F) == sizeof(double) ? F(9007199254740992.0) : F(16777216.0f);
        if (!(v > -kExact && v < kExact) || v != std::trunc(v) || (v == 0 && std::signbit(v))) return nullptr;
        const auto i = static_cast<long long>(v);
        const unsigned long long m =
            i < 0 ? 0ull - static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i);
        if (m != 0 && m % 10 == 0) {
            int digits = 0;
            int zeros = 0;
            for (unsigned long long t = m; t % 10 == 0; t /= 10) ++zeros;
            for (unsigned long long t = m; t != 0; t /= 10) ++digits;
            const int significant = digits - zeros;
            // d.ddde+XX; below 2^53 the exponent has two digits.
            const int exponentForm = significant + (significant > 1 ? 1 : 0) + 4;
            if (exponentForm < digits) return nullptr;
        }
        return port::to_chars(p, p + 24, i).ptr;
    }
    void Grow(std::size_t n);

    std::string& out_;
    char* p_;
    char* end_;
};

inline void WriteValue(Writer& w, double v) { w.Number(v); }
inline void WriteValue(Writer& w, float v) { w.Number(v); }
inline void WriteValue(Writer& w, int v) { w.Integer(v); }
inline void WriteValue(Writer& w, bool v) { w.Bool(v); }
inline void WriteValue(Writer& w, const std::string& v) { w.String(v); }
void WriteValue(Writer& w, const ObjectRef& v);

template <class T>
requires std::is_base_of_v<Asset, T>
void WriteValue(Writer& w, const T* asset) {
    if (asset)
        w.String(asset->assetName);
    else
        w.Null();
}

template <class T>
void WriteValue(Writer& w, const List<T>& list) {
    w.Put('[');
    bool first = true;
    for (const T& item : list.vec()) {
        if (!first) w.Put(',');
        first = false;
        WriteValue(w, item);
    }
    w.Put(']');
}
// vector<bool> hands out proxies, not references.
inline void WriteValue(Writer& w, const List<bool>& list) {
    w.Put('[');
    bool first = true;
    for (bool item : list.vec()) {
        if (!first) w.Put(',');
        first = false;
        w.Bool(item);
    }
    w.Put(']');
}

template <class R, std::size_t I>
constexpr std::string_view kFieldName = std::get<I>(RecordFields<R>::fields).name;

template <class R, std::size_t I>
constexpr bool PlainName() {
    for (char c : kFieldName<R, I>)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\\')
            return false;
    return !kFieldName<R, I>.empty();
}

// `,"name":` (no comma for the first member), made once at compile time.
template <class R, std::size_t I>
constexpr auto MemberPrefix() {
    static_assert(PlainName<R, I>(), "field names are written unescaped");
    constexpr std::string_view name = kFieldName<R, I>;
    std::array<char, name.size() + (I > 0 ? 4 : 3)> text{};
    std::size_t k = 0;
    if (I > 0) text[k++] = ',';
    text[k++] = '"';
    for (char c : name) text[k++] = c;
    text[k++] = '"';
    text[k++] = ':';
    return text;
}

// Writes `,"name":value`; gives where the value starts.
template <class R, std::size_t I>
std::uint32_t WriteMember(Writer& w, const R& record) {
    static constexpr auto prefix = MemberPrefix<R, I>();
    w.Raw(prefix.data(), prefix.size());
    const auto at = static_cast<std::uint32_t>(w.size());
    WriteValue(w, record.*(std::get<I>(RecordFields<R>::fields).member));
    return at;
}

// The tokens of one parsed JSON text, read front to back. Numbers keep their
// text so each field converts it to its own type without a detour through
// double (which rounds a few floats wrongly).
class Tape {
public:
    enum class Kind : std::uint8_t {
        Null,
        False,
        True,
        Number,
        String,
        Key,
        ObjectBegin,
        ObjectEnd,
        ArrayBegin,
        ArrayEnd
    };
    struct Token {
        Kind kind;
        std::uint32_t offset;  // text of Number/String/Key in chars_
        std::uint32_t length;  // text length; entry count for ObjectBegin/ArrayBegin
    };

    // False when `text` is not one JSON value within the limits above.
    bool Parse(std::string_view text);

    const Token* Next() { return pos_ < tokens_.size() ? &tokens_[pos_++] : nullptr; }
    std::string_view Text(const Token& t) const { return {chars_.data() + t.offset, t.length}; }
    // Steps over one whole value.
    bool SkipValue();

private:
    friend struct TapeBuilder;
    std::vector<Token> tokens_;
    std::string chars_;
    std::size_t pos_ = 0;
};

bool ReadValue(Tape& t, double& v, const RecordContext& ctx);
bool ReadValue(Tape& t, float& v, const RecordContext& ctx);
bool ReadValue(Tape& t, int& v, const RecordContext& ctx);
bool ReadValue(Tape& t, bool& v, const RecordContext& ctx);
bool ReadValue(Tape& t, std::string& v, const RecordContext& ctx);
bool ReadValue(Tape& t, ObjectRef& v, const RecordContext& ctx);
// An asset reference: a name, or null (empty `name`, `isNull` set).
bool ReadAssetName(Tape& t, std::string_view& name, bool& isNull);

template <class T>
requires std::is_base_of_v<Asset, T>
bool ReadValue(Tape& t, const T*& asset, const RecordContext& ctx) {
    std::string_view name;
    bool isNull = false;
    if (!ReadAssetName(t, name, isNull)) return false;
    // A name this build doesn't have reads as no asset, not as damage.
    asset = (!isNull && ctx.assets) ? ctx.assets->Find<T>(name) : nullptr;
    return true;
}

// Lengths other than the defaults are kept as stored.
template <class T>
bool ReadValue(Tape& t, List<T>& list, const RecordContext& ctx) {
    const Tape::Token* begin = t.Next();
    if (!begin || begin->kind != Tape::Kind::ArrayBegin) return false;
    auto& items = list.vec();
    items.clear();
    items.reserve(begin->length);
    for (std::uint32_t i = 0; i < begin->length; ++i) {
        T item{};
        if (!ReadValue(t, item, ctx)) return false;
        items.push_back(std::move(item));
    }
    const Tape::Token* end = t.Next();
    return end && end->kind == Tape::Kind::ArrayEnd;
}

void ReportDamaged(const RecordContext& ctx, std::string_view key, std::string_view text);

template <class R>
struct FieldTable {
    using Reader = bool (*)(R&, Tape&, const RecordContext&);
    static constexpr std::size_t kCount = FieldCount<R>();

    template <std::size_t I>
    static bool Read(R& r, Tape& t, const RecordContext& ctx) {
        return ReadValue(t, r.*(std::get<I>(RecordFields<R>::fields).member), ctx);
    }
    template <std::size_t... I>
    static constexpr std::array<Reader, kCount> MakeReaders(std::index_sequence<I...>) {
        return {&Read<I>...};
    }
    template <std::size_t... I>
    static constexpr std::array<std::string_view, kCount> MakeNames(std::index_sequence<I...>) {
        return {kFieldName<R, I>...};
    }
    static constexpr auto readers = MakeReaders(std::make_index_sequence<kCount>{});
    static constexpr auto names = MakeNames(std::make_index_sequence<kCount>{});
};

template <class R>
bool ReadMembers(Tape& t, R& record, const RecordContext& ctx) {
    using Table = FieldTable<R>;
    const Tape::Token* begin = t.Next();
    if (!begin || begin->kind != Tape::Kind::ObjectBegin) return false;
    std::size_t hint = 0;  // members usually come in field order
    bool anyMember = false, anyKnown = false;
    for (;;) {
        const Tape::Token* key = t.Next();
        if (!key) return false;
        // Members, none of them ours: another record's text under this key.
        if (key->kind == Tape::Kind::ObjectEnd) return anyKnown || !anyMember;
        if (key->kind != Tape::Kind::Key) return false;
        anyMember = true;
        const std::string_view name = t.Text(*key);
        std::size_t found = Table::kCount;
        for (std::size_t n = 0; n < Table::kCount; ++n) {
            std::size_t i = hint + n < Table::kCount ? hint + n : hint + n - Table::kCount;
            if (Table::names[i] == name) {
                found = i;
                break;
            }
        }
        if (found == Table::kCount) {
            if (!t.SkipValue()) return false;  // unknown members are ignored
            continue;
        }
        hint = found + 1;
        anyKnown = true;
        if (!Table::readers[found](record, t, ctx)) return false;
    }
}

// Takes the written form of a member into `kept`; true when it differs.
template <class V>
requires std::is_floating_point_v<V>
bool Take(V& kept, V v) {
    // As integers: a memcmp is a call of its own in the browser's build.
    using Bits = std::conditional_t<sizeof(V) == 8, std::uint64_t, std::uint32_t>;
    static_assert(sizeof(Bits) == sizeof(V));
    Bits was, now;
    std::memcpy(&was, &kept, sizeof was);
    std::memcpy(&now, &v, sizeof now);
    if (was == now) return false;
    kept = v;
    return true;
}
template <class V>
requires(std::is_integral_v<V> || std::is_pointer_v<V>) bool Take(V& kept, V v) {
    if (kept == v) return false;
    kept = v;
    return true;
}
inline bool Take(std::string& kept, const std::string& v) {
    if (kept == v) return false;
    kept = v;
    return true;
}
bool Take(unsigned long long& kept, const ObjectRef& v);
template <class W, class T>
bool Take(std::vector<W>& kept, const List<T>& list) {
    const auto& items = list.vec();
    if constexpr (std::is_same_v<W, T> && std::is_trivially_copyable_v<T>) {
        // Numbers and asset pointers: their bytes are their text.
        if (kept.size() == items.size() &&
            (items.empty() || std::memcmp(kept.data(), items.data(), items.size() * sizeof(T)) == 0))
            return false;
        kept.assign(items.begin(), items.end());
        return true;
    } else {
        bool changed = kept.size() != items.size();
        if (changed) kept.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) changed = Take(kept[i], items[i]) || changed;
        return changed;
    }
}
inline bool Take(std::vector<unsigned long long>& kept, const List<bool>& list) {
    const auto& items = list.vec();
    const std::size_t n = items.size();
    const std::size_t words = (n + 63) / 64 + 1;  // the last one holds the length
    bool changed = kept.size() != words;
    if (changed) kept.assign(words, 0);
#if defined(__GLIBCXX__)
    // libstdc++ packs the flags into whole words from the first bit on; one
    // proxy at a time costs a dozen instructions a flag.
    using Word = std::remove_cv_t<std::remove_pointer_t<decltype(items.begin()._M_p)>>;
    static_assert(std::is_unsigned_v<Word> && 64 % (sizeof(Word) * 8) == 0);
    constexpr std::size_t kPerWord = sizeof(Word) * 8;
    const Word* packed = items.begin()._M_p;
    for (std::size_t k = 0; k + 1 < words; ++k) {
        unsigned long long word = 0;
        for (std::size_t part = 0; part < 64 / kPerWord; ++part) {
            const std::size_t from = k * 64 + part * kPerWord;
            if (from >= n) break;
            Word w = packed[from / kPerWord];
            if (n - from < kPerWord) w &= static_cast<Word>((Word{1} << (n - from)) - 1);  // bits past the end
            word |= static_cast<unsigned long long>(w) << (part * kPerWord);
        }
        changed = Take(kept[k], word) || changed;
    }
#else
    auto bit = items.begin();
    for (std::size_t k = 0; k + 1 < words; ++k) {
        const std::size_t count = std::min<std::size_t>(64, n - k * 64);
        unsigned long long word = 0;
        for (std::size_t j = 0; j < count; ++j, ++bit) word |= static_cast<unsigned long long>(*bit) << j;
        changed = Take(kept[k], word) || changed;
    }
#endif
    return Take(kept[words - 1], static_cast<unsigned long long>(n)) || changed;
}

// Writes member I's value again in place in `out`, a whole record's text
// whose value offsets `memo` holds; the values after it move along.
template <class R, std::size_t I>
void RewriteValue(const R& record, std::string& out, RecordMemo<R>& memo) {
    constexpr std::size_t kCount = FieldCount<R>();
    const std::size_t begin = memo.valueAt[I];
    std::size_t end = out.size() - 1;  // before the closing brace
    if constexpr (I + 1 < kCount) end = memo.valueAt[I + 1] - MemberPrefix<R, I + 1>().size();
    {
        Writer w(memo.scratch);
        WriteValue(w, record.*(std::get<I>(RecordFields<R>::fields).member));
    }
    out.replace(begin, end - begin, memo.scratch);
    const auto grown = static_cast<std::uint32_t>(memo.scratch.size() - (end - begin));  // wraps when it shrank
    for (std::size_t j = I + 1; j < kCount; ++j) memo.valueAt[j] += grown;
}

}  // namespace regrow::record_json

namespace regrow {

template <class R>
bool WriteRecordIfChanged(const R& record, std::string& out, RecordMemo<R>& memo) {
    constexpr std::size_t kCount = FieldCount<R>();
    const bool whole = memo.text != &out || memo.size != out.size();
    std::array<bool, kCount> changed{};
    std::size_t changes = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        // Every member is taken, so the memo is whole again after a change.
        ((changed[I] =
              record_json::Take(std::get<I>(memo.values), record.*(std::get<I>(RecordFields<R>::fields).member)),
          changes += changed[I]),
         ...);
    }
    (std::make_index_sequence<kCount>{});
    if (!whole && changes == 0) return false;
    // A value written in place moves the rest of the text; past a few it is
    // cheaper to write everything.
    constexpr std::size_t kInPlace = 4;
    if (whole || changes > kInPlace) {
        record_json::Writer w(out);
        w.Put('{');
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((memo.valueAt[I] = record_json::WriteMember<R, I>(w, record)), ...);
        }
        (std::make_index_sequence<kCount>{});
        w.Put('}');
    } else {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((changed[I] ? record_json::RewriteValue<R, I>(record, out, memo) : void()), ...);
        }
        (std::make_index_sequence<kCount>{});
    }
    memo.text = &out;
    memo.size = out.size();
    return true;
}

template <class R>
void WriteRecord(const R& record, std::string& out) {
    record_json::Writer w(out);
    w.Put('{');
    [&]<std::size_t... I>(std::index_sequence<I...>) { (record_json::WriteMember<R, I>(w, record), ...); }
    (std::make_index_sequence<FieldCount<R>()>{});
    w.Put('}');
}

template <class R>
std::optional<R> ReadRecord(std::string_view text, const RecordContext& ctx, std::string_view key) {
    if (text.empty()) return std::nullopt;
    record_json::Tape tape;
    if (tape.Parse(text)) {
        std::optional<R> record(std::in_place);
        if (record_json::ReadMembers(tape, *record, ctx)) return record;
    }
    record_json::ReportDamaged(ctx, key, text);
    return std::nullopt;
}

}  // namespace regrow
