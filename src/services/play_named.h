#pragma once
#include <string_view>

namespace regrow {

class Component;
class SoundTable;

// The live sound table of `from`'s scene, or nothing.
SoundTable* FindSoundTable(const Component& from);

// Plays the sound table's entry `name`, heard from `from`'s scene; nothing
// when there is no table (the table itself logs a name it lacks).
void PlayNamed(const Component& from, std::string_view name);

}  // namespace regrow
