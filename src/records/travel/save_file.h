#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace regrow::travel {

// One whole game as a file that can leave the device: every key of the save
// with its text, and the lifetime statistics kept beside the save.
struct SaveContents {
    std::vector<std::pair<std::string, std::string>> keys;   // "" holds nothing
    std::vector<std::pair<std::string, std::string>> stats;  // name, value
};

// The first line names the format and its version, so a later build knows
// what it reads; the last counts the lines and sums the bytes before it, so a
// cut or damaged file never passes for a whole one.
inline constexpr std::string_view kMagic = "regrow-save";
inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kExtension = ".regrow";

// Empty when a value cannot travel as one line (never so for the game's own
// records).
std::string WriteSaveFile(const SaveContents& contents, std::string_view exportedOn);

struct ParsedSaveFile {
    std::optional<SaveContents> contents;
    std::string refusal;  // one line for the player, when there are no contents
};

// The file's shape only (header, lines, end check); what its keys hold is
// ImportCheck's.
ParsedSaveFile ParseSaveFile(std::string_view bytes);

// "regrow-2026-12-26.regrow"
std::string ExportFileName(std::string_view date);
// Today's date, UTC, as YYYY-MM-DD.
std::string Today();

}  // namespace regrow::travel
