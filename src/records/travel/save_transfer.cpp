/*
 * Moves a whole game out of the store and statistics file, and back in. An import is checked in
 * full, then the current game is exported to the undo place, and only then is anything replaced;
 * undoing runs the kept bytes through the same check and the same `Apply`. The undo place is a
 * file, or a string living as long as the program when `files.undo` is empty, and the functions
 * that keep, look for and restore it must all choose by that same test.
 */
#include "records/travel/save_transfer.h"

#include <filesystem>

#include "platform/services/whole_file.h"
#include "records/keys.h"
#include "records/stats_file.h"
#include "records/travel/import_check.h"

namespace regrow::travel {
namespace {

// The game an import replaced, when there is no folder to keep it in.
std::string& MemoryUndo() {
    static std::string bytes;
    return bytes;
}

// There is room for one game only, so a second import overwrites what the first one kept. False
// makes `ImportSave` stop while the current game is still untouched.
bool KeepUndo(const TravelFiles& files, std::string_view bytes) {
    if (files.undo.empty()) {
        MemoryUndo() = bytes;
        return true;
    }
    return WriteWholeFile(files.undo, bytes);
}

void Apply(PrefsStore& store, const SaveContents& c, const TravelFiles& files) {
    // Erasing comes first because keys without text are skipped below; their old records would
    // otherwise stay and mix with the new game.
    store.EraseAll();
    for (const auto& [key, value] : c.keys)
        if (!value.empty()) store.SetString(key, value);
    store.Flush();
    StatsFile stats(files.stats);
    stats.Replace(c.stats);
    stats.Save();
}

}  // namespace

TravelFiles TravelFiles::Beside(std::string_view settingsPath) {
    TravelFiles f;
    if (settingsPath.empty()) return f;
    const auto folder = std::filesystem::path(settingsPath).parent_path();
    f.stats = (folder / StatsFile::kFileName).string();
    f.undo = (folder / kUndoFileName).string();
    return f;
}

std::string ExportSave(const PrefsStore& store, const TravelFiles& files, std::string_view date) {
    SaveContents c;
    c.keys.reserve(std::size(keys::kAll));
    // Keys without text are listed too, since `CheckImport` refuses a file that lacks one and this
    // export must be readable by `UndoImport`.
    for (std::string_view key : keys::kAll) c.keys.emplace_back(key, store.GetString(key));
    // Read afresh from where they were last saved, so counts must be saved before an export to be
    // part of it.
    c.stats = StatsFile(files.stats).Entries();
    return WriteSaveFile(c, date);
}

ImportOutcome ImportSave(PrefsStore& store, std::string_view bytes, const TravelFiles& files) {
    ImportOutcome r;
    CheckedFile checked = ReadImport(bytes);
    if (!checked.contents) {
        r.message = "Not imported: " + checked.refusal + ".";
        return r;
    }
    const std::string before = ExportSave(store, files, Today());
    // An empty export means some value could not be written as one line. Without a kept game there
    // would be no way back, so the import ends here.
    if (before.empty() || !KeepUndo(files, before)) {
        r.message = "Not imported: the current game could not be kept for UNDO IMPORT.";
        return r;
    }
    Apply(store, *checked.contents, files);
    r.done = true;
    r.message = "Imported. UNDO IMPORT brings back the game it replaced.";
    return r;
}

bool CanUndoImport(const TravelFiles& files) {
    if (files.undo.empty()) return !MemoryUndo().empty();
    std::error_code ec;
    // Tells only that a file is there; whether it still reads is found out by `UndoImport`. The
    // `ec` form answers false on an error where the other would throw.
    return std::filesystem::is_regular_file(files.undo, ec);
}

ImportOutcome UndoImport(PrefsStore& store, const TravelFiles& files) {
    ImportOutcome r;
    std::string bytes;
    if (files.undo.empty())
        bytes = MemoryUndo();
    else
        ReadWholeFile(files.undo, bytes);
    if (bytes.empty()) {
        r.message = "There is no import to undo.";
        return r;
    }
    CheckedFile checked = ReadImport(bytes);
    if (!checked.contents) {
        r.message = "Cannot undo: the kept game is damaged (" + checked.refusal + ").";
        return r;
    }
    // The kept game is dropped only after it has been applied, so a refusal above leaves it in
    // place.
    Apply(store, *checked.contents, files);
    if (files.undo.empty()) {
        MemoryUndo().clear();
    } else {
        std::error_code ec;
        // Once the file is gone, `CanUndoImport` answers false and the same undo cannot run twice.
        std::filesystem::remove(files.undo, ec);
    }
    r.done = true;
    r.message = "The game from before the import is back.";
    return r;
}

}  // namespace regrow::travel
