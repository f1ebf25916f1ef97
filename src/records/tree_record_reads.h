#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/record_json.h"
#include "records/planted_trees.h"

namespace regrow {

// Every tree reads the same stored tree record at its start: the text is
// read once, and each tree after the first takes a copy of its own of what
// it gave. Only what one frame read is held, so a later start reads anew.
class TreeRecordReads {
public:
    std::optional<PlantedTrees> Read(std::string_view text, const RecordContext& ctx, std::string_view key);
    void Forget() { held_ = false; }

private:
    bool held_ = false;
    std::string text_;
    std::optional<PlantedTrees> read_;
};

}  // namespace regrow
