#include "records/planted_trees.h"

#include <tuple>

namespace regrow {

PlantedTrees PlantedTrees::DeepCopy(const PlantedTrees& other) {
    // Every field is a list; copy contents into the fresh record's own
    // storage, which also keeps its reserved capacity.
    PlantedTrees copy;
    std::apply([&](const auto&... field) { (((copy.*field.member).vec() = (other.*field.member).vec()), ...); },
               RecordFields<PlantedTrees>::fields);
    return copy;
}

}  // namespace regrow
