// The record types the game stores, instantiated here so that the platform's
// JSON code never needs the game's headers.
#include "platform/store/record_json_impl.h"
#include "records/data.h"
#include "records/planted_trees.h"

namespace regrow {

template void WriteRecord<Data>(const Data&, std::string&);
template std::optional<Data> ReadRecord<Data>(std::string_view, const RecordContext&, std::string_view);
template bool WriteRecordIfChanged<Data>(const Data&, std::string&, RecordMemo<Data>&);

template void WriteRecord<PlantedTrees>(const PlantedTrees&, std::string&);
template std::optional<PlantedTrees> ReadRecord<PlantedTrees>(std::string_view, const RecordContext&, std::string_view);
template bool WriteRecordIfChanged<PlantedTrees>(const PlantedTrees&, std::string&, RecordMemo<PlantedTrees>&);

}  // namespace regrow
