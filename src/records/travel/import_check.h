#pragma once
#include <string>

#include "records/travel/save_file.h"

namespace regrow::travel {

// Whether `contents` may replace a game: every key of the game exactly once
// and no other, each holding nothing or a record that reads as the record it
// must be (the same check the store's readers make), and statistics that are
// numbers. "" when it may; otherwise one line for the player.
std::string CheckImport(const SaveContents& contents);

struct CheckedFile {
    std::optional<SaveContents> contents;  // only when the whole file passed
    std::string refusal;
};

// The file read and checked whole; nothing is changed by it.
CheckedFile ReadImport(std::string_view bytes);

}  // namespace regrow::travel
