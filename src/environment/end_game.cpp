#include "environment/end_game.h"

#include "environment/environment_changer.h"
#include "platform/loop/engine.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "records/saving.h"

namespace regrow {

bool EndGame::EndedWhenStored(const Component& from) {
    // The oxygen model reads this record too and says so when it is damaged.
    RecordContext quiet = saving::ContextFor(from);
    quiet.log = nullptr;
    const auto oxygen = ReadRecord<Data>(from.Prefs().GetString(keys::MyOxygenData), quiet, keys::MyOxygenData);
    return oxygen && oxygen->bar >= 1.0f;
}

void EndGame::OnStart() {
    environment = FindSingle<EnvironmentChanger>();
    // Ended from the first frame, before any touch of this run is counted.
    if (EndedWhenStored(*this)) end = true;
}

void EndGame::OnFrame() {
    if (!environment || !(environment->oxygenLevel >= 1.0f)) return;
    end = true;
    for (const ObjectRef& obj : objectsWillBeDestroyed)
        if (obj) obj->Hide();
    for (const ObjectRef& obj : buttons)
        if (obj)
            if (Button* b = obj->Get<Button>()) b->SetEnabled(false);
}

void EndGame::ReturnHome() { engine().LoadScene("Menu"); }

}  // namespace regrow
