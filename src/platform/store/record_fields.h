#pragma once
#include <string_view>
#include <tuple>

namespace regrow {

// One field of a record: its stored name and its member. A record type lists
// its fields once, in order, by specialising RecordFields; that one table
// drives both writing and reading.
template <class R, class M>
struct Field {
    using Member = M;
    std::string_view name;
    M R::*member;
};

template <class R, class M>
constexpr Field<R, M> MakeField(std::string_view name, M R::*member) {
    return {name, member};
}

// Specialise with: static constexpr auto fields = std::make_tuple(MakeField("a", &R::a), ...);
template <class R>
struct RecordFields;

template <class R>
constexpr std::size_t FieldCount() {
    return std::tuple_size_v<decltype(RecordFields<R>::fields)>;
}

}  // namespace regrow
