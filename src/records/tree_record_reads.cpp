#include "records/tree_record_reads.h"

namespace regrow {

std::optional<PlantedTrees> TreeRecordReads::Read(std::string_view text, const RecordContext& ctx,
                                                  std::string_view key) {
    if (!held_ || text != text_) {
        read_ = ReadRecord<PlantedTrees>(text, ctx, key);
        text_.assign(text);
        held_ = true;
    } else if (!read_ && !text.empty()) {
        // Text that is no record says so to each reader, as it always did.
        return ReadRecord<PlantedTrees>(text, ctx, key);
    }
    if (!read_) return std::nullopt;
    return PlantedTrees::DeepCopy(*read_);
}

}  // namespace regrow
