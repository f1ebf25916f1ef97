#pragma once
#include <initializer_list>
#include <span>

#include "economy/cash_system.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"

namespace regrow::test {

// The sound table with one entry a name, each on a clip of that name (music
// loops), on an object of its own.
inline AudioManager& AddSoundTable(TestWorld& w, std::span<const char* const> names, bool loop = false,
                                   const char* objectName = "AudioManager") {
    auto& table = w.scene().Create(objectName).Add<AudioManager>();
    for (const char* name : names) table.sounds.push_back(Sound{&w.assets.Add<AudioClip>(name), name, 1, loop});
    return table;
}
inline AudioManager& AddSoundTable(TestWorld& w, std::initializer_list<const char*> names) {
    return AddSoundTable(w, std::span<const char* const>(names.begin(), names.size()));
}

// What every purchase stands on: the sound table with its two answers and
// the ledger on "GameManager".
inline CashSystem& AddPurchaseBasics(TestWorld& w) {
    AddSoundTable(w, {"ClickSound", "FailSound"});
    return w.scene().Create("GameManager").Add<CashSystem>();
}

}  // namespace regrow::test
