/*
 * Holds the saved state of the trees as parallel lists, so that one index across the lists
 * describes one slot. The `RecordFields` specialisation pairs each list with the name the record
 * code knows it by, and the generic read and write templates are instantiated for this type on the
 * strength of it. A component does not own a record of its own here: the per-slot helpers copy its
 * values in and out at its slot's index.
 */
#pragma once
#include "platform/core/list.h"
#include "platform/scene/ref.h"
#include "platform/store/record_fields.h"
#include "records/tree_species.h"

namespace regrow {

// The tree record, per seed slot. Arrays are created with one entry per slot;
// a stored record may hold other lengths, so readers check their indexes.
struct PlantedTrees {
    // `CoverSlot` refuses a slot at or past this number, so slots run from 0 to 14 and no list is
    // grown for another one.
    static constexpr std::size_t kSlots = 15;

    List<ObjectRef> plant = List<ObjectRef>::Sized(kSlots);
    List<bool> isUnlocked = List<bool>::Sized(kSlots, false);
    List<const TreeSpecies*> plantType = List<const TreeSpecies*>::Sized(kSlots, nullptr);
    List<float> currentGrowTime = List<float>::Sized(kSlots, 0.0f);
    List<int> slotIndex = List<int>::Sized(kSlots, 0);
    List<bool> plantGrowed = List<bool>::Sized(kSlots, false);
    List<bool> growTimerActive = List<bool>::Sized(kSlots, false);
    List<ObjectRef> timeViewer = List<ObjectRef>::Sized(kSlots);
    List<bool> timerAvailable = List<bool>::Sized(kSlots, false);
    List<int> indexGrowSprite = List<int>::Sized(kSlots, 0);
    List<bool> spriteMatched = List<bool>::Sized(kSlots, false);
    List<int> level = List<int>::Sized(kSlots, 0);
    // Unlike the lists above, these two start with no entries, so even index 0 is out of range
    // until something is added.
    List<ObjectRef> holders;
    List<bool> openSeeds;

    // Sets capacity aside only; the length of both lists stays 0.
    PlantedTrees() {
        holders.reserve(kSlots);
        openSeeds.reserve(kSlots);
    }
    // A record whose lists are its own, not shared with `other`.
    static PlantedTrees DeepCopy(const PlantedTrees& other);
};

template <>
struct RecordFields<PlantedTrees> {
    static constexpr auto fields = std::make_tuple(
        MakeField("plant", &PlantedTrees::plant), MakeField("isUnlocked", &PlantedTrees::isUnlocked),
        MakeField("plantType", &PlantedTrees::plantType), MakeField("currentGrowTime", &PlantedTrees::currentGrowTime),
        MakeField("slotIndex", &PlantedTrees::slotIndex), MakeField("plantGrowed", &PlantedTrees::plantGrowed),
        MakeField("growTimerActive", &PlantedTrees::growTimerActive),
        MakeField("timeViewer", &PlantedTrees::timeViewer), MakeField("timerAvailable", &PlantedTrees::timerAvailable),
        MakeField("indexGrowSprite", &PlantedTrees::indexGrowSprite),
        MakeField("spriteMatched", &PlantedTrees::spriteMatched), MakeField("level", &PlantedTrees::level),
        MakeField("holders", &PlantedTrees::holders), MakeField("openSeeds", &PlantedTrees::openSeeds));
};

// Adding or dropping a field means changing the tuple and this number together, or the build stops
// here.
static_assert(FieldCount<PlantedTrees>() == 14);

}  // namespace regrow
