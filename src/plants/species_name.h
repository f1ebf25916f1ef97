#pragma once
#include <string>
#include <string_view>

namespace regrow {

// Upper-cases a species or asset name the same way on every device: ASCII
// letters and the dotless ı (U+0131, which becomes I). Every other byte
// sequence is kept as it is, so the result never depends on a locale.
std::string UpperName(std::string_view name);

// The species index of an upper-cased name: "MUSHRO" 0, "SAKURA" 1,
// "WISTERIA" 2; -1 for any other name.
int SpeciesIndex(std::string_view upperName);

// The species index of an authored name compared exactly: "Mushro" 0,
// "Sakura" 1, "Wısterıa" 2 (dotless ı); -1 for any other name.
int ExactSpeciesIndex(std::string_view name);

}  // namespace regrow
