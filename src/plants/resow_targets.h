#pragma once
#include <cstddef>
#include <string_view>

namespace regrow {

// The resow menu's choices, in the order of its lists: 0 Sakura, 1 Wisteria.
inline constexpr std::size_t kResowChoices = 2;

// Whether a tree of species `species` (Mushro 0, Sakura 1, Wisteria 2, as
// SpeciesIndex gives them) may be resown as choice `choice`: Mushro as
// either, Sakura as Wisteria, Wisteria never.
bool MayResow(int species, std::size_t choice);

// The first choice open to a species (its cheapest better one), or -1.
int FirstResowChoice(int species);

// The choice an upper-cased name stands for ("SAKURA" 0, "WISTERIA" 1), or -1.
int ResowChoice(std::string_view upperName);

}  // namespace regrow
