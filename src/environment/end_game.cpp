#include "environment/end_game.h"

#include "environment/environment_changer.h"
#include "platform/loop/engine.h"
#include "platform/ui/ui.h"

namespace regrow {

void EndGame::OnStart() { environment = FindSingle<EnvironmentChanger>(); }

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
