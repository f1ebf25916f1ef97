/*
 * Holds the table of which species may become which, and answers the resow menu and the resow
 * arrow from it.
 */
#include "plants/resow_targets.h"

#include <array>

namespace regrow {

namespace {
// Rows by species, columns by choice.
constexpr std::array<std::array<bool, kResowChoices>, 3> kInto = {{{true, true}, {false, true}, {false, false}}};
}  // namespace

// The bounds come before the lookup, so the -1 of an unknown species yields false instead of a bad
// index.
bool MayResow(int species, std::size_t choice) {
    return species >= 0 && static_cast<std::size_t>(species) < kInto.size() && choice < kResowChoices &&
           kInto[static_cast<std::size_t>(species)][choice];
}

// Sakura (1) fails column 0 and passes column 1, giving 1.
int FirstResowChoice(int species) {
    for (std::size_t c = 0; c < kResowChoices; ++c)
        if (MayResow(species, c)) return static_cast<int>(c);
    return -1;
}

int ResowChoice(std::string_view upperName) {
    if (upperName == "SAKURA") return 0;
    if (upperName == "WISTERIA") return 1;
    return -1;
}

}  // namespace regrow
