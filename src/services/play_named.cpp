#include "services/play_named.h"

#include "platform/scene/component.h"
#include "services/sound_table.h"

namespace regrow {

SoundTable* FindSoundTable(const Component& from) {
    // A table removing itself (a reloaded menu's copy) is not runnable, so
    // the lookup always lands on the one that lives on.
    return from.scene().FindSingle<SoundTable>();
}

void PlayNamed(const Component& from, std::string_view name) {
    if (SoundTable* table = FindSoundTable(from)) table->Play(name);
}

}  // namespace regrow
