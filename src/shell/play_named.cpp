/*
 * Plays a named sound through the live AudioManager, if there is one.
 */
#include "shell/play_named.h"

#include "shell/audio_manager.h"

namespace regrow {

void PlayNamed(const Component& from, std::string_view name) {
    if (AudioManager* table = AudioManager::Find(from)) table->Play(name);
}

}  // namespace regrow
