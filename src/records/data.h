/*
 * Defines one flat record shared by the saving components, with the values a fresh record starts
 * from, and a table that pairs each member with its name. A component such as RewardUpgrades links
 * its own members to some of these, so in the record it stores the remaining fields say nothing
 * about the game's state.
 */
#pragma once
#include <string>

#include "platform/core/list.h"
#include "platform/store/record_fields.h"

namespace regrow {

// The save record. Every saving component holds one, fills only its own
// fields and stores the whole record under its own key.
struct Data {
    // Cash amounts are doubles: whole numbers stay exact up to 2^53, whereas a float loses them
    // beyond 16777216.
    double cashData = 0;
    double cashPerSecondData = 0;
    double cashPerTapData = 0;
    double clickUpgradeCash = 100;
    double secondUpgradeCash = 250;
    List<std::string> seedNamesData;
    List<int> seedCountsData;
    // The same five values come three times, with the suffixes M, S and W and rising defaults:
    // plantPower 5, 15, 25; plantValue 150, 250, 2500; prizeMultiplier 3.5, 5, 7.5. A change to
    // the shape of one group usually belongs in the other two and in the table below.
    double plantPowerM = 5;
    double plantValueM = 150;
    double prizeMultiplierM = 3.5;
    double level2PrizeM = 0;
    double level3PrizeM = 0;
    double plantPowerS = 15;
    double plantValueS = 250;
    double prizeMultiplierS = 5;
    double level2PrizeS = 0;
    double level3PrizeS = 0;
    double plantPowerW = 25;
    double plantValueW = 2500;
    double prizeMultiplierW = 7.5;
    double level2PrizeW = 0;
    double level3PrizeW = 0;
    float oxygenAffect = 0;
    float oxygen = 0;
    float oxygenBarValueChanger = 0;
    float oxygenDecreaseMultiplier = 0;
    float bar = 0;
    float timer = 0;
    double seedUpgradeCash = 250;
    float cashMultiplier = 1.5f;
    int unlockedSeedAreas = 3;
    int tapCount = 0;
    int itemCount = 0;
    int unlockedSeedCount = 0;
    int itemBaseNumber = 0;
    // RewardUpgrades pairs these five flags and the two timers below with its own members of the
    // same names.
    bool bird = false;
    bool deer = false;
    bool grass = false;
    bool animal = false;
    bool flower = false;
    // Zero is not the starting countdown: RewardUpgrades draws its own timers at start, before it
    // loads the stored ones.
    float timerAnimal = 0;
    float timerFlower = 0;
    bool sfx = true;
    bool music = true;
    bool first = false;
    bool hide = false;
};

template <>
struct RecordFields<Data> {
    // Each name is a string given apart from its member pointer, so renaming a member in C++ need
    // not change the name in the record. The tuple can be walked with std::apply, as
    // PlantedTrees::DeepCopy does with its own table.
    static constexpr auto fields = std::make_tuple(
        MakeField("cashData", &Data::cashData), MakeField("cashPerSecondData", &Data::cashPerSecondData),
        MakeField("cashPerTapData", &Data::cashPerTapData), MakeField("clickUpgradeCash", &Data::clickUpgradeCash),
        MakeField("secondUpgradeCash", &Data::secondUpgradeCash), MakeField("seedNamesData", &Data::seedNamesData),
        MakeField("seedCountsData", &Data::seedCountsData), MakeField("plantPowerM", &Data::plantPowerM),
        MakeField("plantValueM", &Data::plantValueM), MakeField("prizeMultiplierM", &Data::prizeMultiplierM),
        MakeField("level2PrizeM", &Data::level2PrizeM), MakeField("level3PrizeM", &Data::level3PrizeM),
        MakeField("plantPowerS", &Data::plantPowerS), MakeField("plantValueS", &Data::plantValueS),
        MakeField("prizeMultiplierS", &Data::prizeMultiplierS), MakeField("level2PrizeS", &Data::level2PrizeS),
        MakeField("level3PrizeS", &Data::level3PrizeS), MakeField("plantPowerW", &Data::plantPowerW),
        MakeField("plantValueW", &Data::plantValueW), MakeField("prizeMultiplierW", &Data::prizeMultiplierW),
        MakeField("level2PrizeW", &Data::level2PrizeW), MakeField("level3PrizeW", &Data::level3PrizeW),
        MakeField("oxygenAffect", &Data::oxygenAffect), MakeField("oxygen", &Data::oxygen),
        MakeField("oxygenBarValueChanger", &Data::oxygenBarValueChanger),
        MakeField("oxygenDecreaseMultiplier", &Data::oxygenDecreaseMultiplier), MakeField("bar", &Data::bar),
        MakeField("timer", &Data::timer), MakeField("seedUpgradeCash", &Data::seedUpgradeCash),
        MakeField("cashMultiplier", &Data::cashMultiplier), MakeField("unlockedSeedAreas", &Data::unlockedSeedAreas),
        MakeField("tapCount", &Data::tapCount), MakeField("itemCount", &Data::itemCount),
        MakeField("unlockedSeedCount", &Data::unlockedSeedCount), MakeField("itemBaseNumber", &Data::itemBaseNumber),
        MakeField("bird", &Data::bird), MakeField("deer", &Data::deer), MakeField("grass", &Data::grass),
        MakeField("animal", &Data::animal), MakeField("flower", &Data::flower),
        MakeField("timerAnimal", &Data::timerAnimal), MakeField("timerFlower", &Data::timerFlower),
        MakeField("sfx", &Data::sfx), MakeField("music", &Data::music), MakeField("first", &Data::first),
        MakeField("hide", &Data::hide));
};

// The struct has 46 members and the table one row for each. A new field needs a member, a row and
// a higher number here.
static_assert(FieldCount<Data>() == 46);

}  // namespace regrow
