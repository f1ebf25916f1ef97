/*
 * Decides whether the bytes of a save file may replace a game, without storing anything.
 * `ReadImport` has the file's shape parsed first, then `CheckImport` goes through the keys, their
 * records and the statistics. The first failure ends the check and its sentence becomes the
 * refusal; the contents are handed on only when no refusal came back.
 */
#include "records/travel/import_check.h"

#include <algorithm>

#include "platform/core/charconv.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/keys.h"
#include "records/planted_trees.h"

namespace regrow::travel {
namespace {

// These two keys hold the tree record; `Readable` reads the text of the others as `Data`.
bool TreeKey(std::string_view key) { return key == keys::myJsonSeeds || key == keys::MyDataPlant; }

bool Readable(std::string_view key, std::string_view text) {
    // A key may hold nothing, as `ExportSave` writes one without text, so this must pass before a
    // reader sees it.
    if (text.empty()) return true;
    // No scene and no assets: references read as none, but the text itself
    // must have the record's shape and types.
    const RecordContext none{};
    return TreeKey(key) ? ReadRecord<PlantedTrees>(text, none, key).has_value()
                        : ReadRecord<Data>(text, none, key).has_value();
}

bool Number(std::string_view s) {
    double v = 0;
    // NaN is the one value unequal to itself, so the comparison turns it away even if the text
    // reads as a number.
    return port::ReadWhole(s, v) && v == v;
}

}  // namespace

std::string CheckImport(const SaveContents& contents) {
    for (const auto& [key, value] : contents.keys) {
        if (std::find(std::begin(keys::kAll), std::end(keys::kAll), key) == std::end(keys::kAll))
            return "the file holds \"" + key + "\", which is no part of a regrow game";
    }
    for (std::string_view key : keys::kAll) {
        // The loop above has refused foreign keys; with a count of exactly one for each known key,
        // the file holds the full set.
        auto n =
            std::count_if(contents.keys.begin(), contents.keys.end(), [&](const auto& e) { return e.first == key; });
        if (n == 0) return "the file lacks \"" + std::string(key) + "\"";
        if (n > 1) return "the file holds \"" + std::string(key) + "\" twice";
    }
    for (const auto& [key, value] : contents.keys)
        if (!Readable(key, value)) return "the record under \"" + key + "\" is damaged";
    for (const auto& [name, value] : contents.stats)
        if (!Number(value)) return "the statistic \"" + name + "\" is damaged";
    return {};
}

CheckedFile ReadImport(std::string_view bytes) {
    CheckedFile r;
    ParsedSaveFile parsed = ParseSaveFile(bytes);
    if (!parsed.contents) {
        r.refusal = std::move(parsed.refusal);
        return r;
    }
    r.refusal = CheckImport(*parsed.contents);
    if (r.refusal.empty()) r.contents = std::move(parsed.contents);
    return r;
}

}  // namespace regrow::travel
