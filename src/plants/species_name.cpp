/*
 * Normalises species names and maps them to the indices that the price lists and the resow table
 * use.
 */
#include "plants/species_name.h"

namespace regrow {

std::string UpperName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z') {
            out.push_back(static_cast<char>(c - 'a' + 'A'));
        } else if (c == 0xC4 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xB1) {
            out.push_back('I');  // dotless i, U+0131
            // Skips the second byte of the two-byte letter, so the ten bytes of "Wısterıa" become
            // the eight of "WISTERIA". A lone 0xC4 is kept.
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int SpeciesIndex(std::string_view upperName) {
    if (upperName == "MUSHRO") return 0;
    if (upperName == "SAKURA") return 1;
    if (upperName == "WISTERIA") return 2;
    return -1;
}

// No case folding here: "Wisteria" with dotted letters gives -1, though UpperName and SpeciesIndex
// together would give 2.
int ExactSpeciesIndex(std::string_view name) {
    if (name == "Mushro") return 0;
    if (name == "Sakura") return 1;
    if (name == "W\u0131ster\u0131a") return 2;
    return -1;
}

}  // namespace regrow
