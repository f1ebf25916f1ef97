/*
 * Carries out one export or import on the save file and reports it in a line on the output or
 * error stream. Both directions open the store through OpenSave, do their work and close the store
 * again before reporting the result. The bytes pass through memory whole, so an export touches its
 * target only after the save has been read completely.
 */
#include "app/travel_command.h"

#include <filesystem>

#include "platform/services/debug_log.h"
#include "platform/store/sqlite_store.h"
#include "records/travel/import_check.h"
#include "platform/services/whole_file.h"
#include "records/travel/save_transfer.h"

namespace regrow {
namespace {

// Returns null once the refusal has been written to `err`, so callers only have to return their
// status.
std::unique_ptr<SqliteStore> OpenSave(const std::string& savePath, DebugLog& log, std::ostream& err) {
    auto store = SqliteStore::Open(savePath, &log);
    if (!store->refusal().empty()) {
        err << "regrow: " << store->refusal() << "\n";
        return nullptr;
    }
    return store;
}

int Export(const Options& o, const std::string& savePath, const travel::TravelFiles& files, std::ostream& out,
           std::ostream& err) {
    std::error_code ec;
    // A failed query also counts as no save, since the error_code overload returns false instead
    // of throwing.
    if (!std::filesystem::is_regular_file(savePath, ec)) {
        err << "regrow: there is no save at " << savePath << "\n";
        return 1;
    }
    DebugLog log;
    auto store = OpenSave(savePath, log, err);
    if (!store) return 1;
    const std::string bytes = travel::ExportSave(*store, files, travel::Today());
    // The store is closed before the file is written; the bytes no longer need it.
    store.reset();
    // An empty result is the sign of failure here, and the target file is then left untouched.
    if (bytes.empty()) {
        err << "regrow: the save holds a value that cannot be exported\n";
        return 1;
    }
    if (!WriteWholeFile(o.exportPath, bytes)) {
        err << "regrow: cannot write " << o.exportPath << "\n";
        return 1;
    }
    out << "regrow: exported " << savePath << " to " << o.exportPath << " (" << bytes.size() << " bytes)\n";
    return 0;
}

int Import(const Options& o, const std::string& savePath, const travel::TravelFiles& files, std::ostream& out,
           std::ostream& err) {
    std::string bytes;
    if (!ReadWholeFile(o.importPath, bytes)) {
        err << "regrow: cannot read " << o.importPath << "\n";
        return 1;
    }
    // Checked before the save is even opened: a refused file leaves it as it was.
    if (auto checked = travel::ReadImport(bytes); !checked.contents) {
        err << "regrow: not imported: " << checked.refusal << "\n";
        return 1;
    }
    std::error_code ec;
    // The save may not exist yet on this machine, so its folder is made first; a bare file name
    // has none to make.
    if (auto folder = std::filesystem::path(savePath).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ec);
    DebugLog log;
    auto store = OpenSave(savePath, log, err);
    if (!store) return 1;
    // Takes the raw bytes again, as the contents read by the check above are not kept.
    travel::ImportOutcome r = travel::ImportSave(*store, bytes, files);
    store.reset();
    (r.done ? out : err) << "regrow: " << r.message << "\n";
    return r.done ? 0 : 1;
}

}  // namespace

int RunTravelCommand(const Options& o, const std::string& savePath, const std::string& settingsPath, std::ostream& out,
                     std::ostream& err) {
    const auto files = travel::TravelFiles::Beside(settingsPath);
    // The caller has set at least one of the two paths. An empty export path therefore means
    // import, and with both set the export is run.
    return o.exportPath.empty() ? Import(o, savePath, files, out, err) : Export(o, savePath, files, out, err);
}

}  // namespace regrow
