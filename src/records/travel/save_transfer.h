#pragma once
#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"
#include "records/travel/save_file.h"

namespace regrow::travel {

// Where the files that travel with a save live: the statistics and the game
// an import replaced. "" keeps them in memory for the run.
struct TravelFiles {
    std::string stats;
    std::string undo;
    // Beside the player's settings file, itself beside the save.
    static TravelFiles Beside(std::string_view settingsPath);
};

inline constexpr std::string_view kUndoFileName = "regrow-before-import.regrow";

// The whole game as the bytes of a save file.
std::string ExportSave(const PrefsStore& store, const TravelFiles& files, std::string_view date);

struct ImportOutcome {
    bool done = false;
    std::string message;  // what happened, or why nothing did
};

// Checks `bytes` whole; only then keeps the current game for UndoImport and
// puts the file's game in its place (keys, flushed, and statistics).
ImportOutcome ImportSave(PrefsStore& store, std::string_view bytes, const TravelFiles& files);
bool CanUndoImport(const TravelFiles& files);
// Brings back the game the last import replaced, and forgets it.
ImportOutcome UndoImport(PrefsStore& store, const TravelFiles& files);

}  // namespace regrow::travel
