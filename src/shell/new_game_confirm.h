#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class Menu;

// NEW GAME erases a whole saved world; one stray tap must not do that. With
// a stored game the menu asks first; without one it starts at once. The
// erase itself stays the menu's own.
class NewGameConfirm : public Component {
public:
    Ref<Menu> menu;
    ObjectRef mainMenu;
    ObjectRef confirmPanel;  // "Erase your saved world?" with its two buttons

    void AskNewGame();      // bound to NEW GAME
    void ConfirmNewGame();  // erase and start
    void KeepSavedGame();   // back to the menu, nothing erased

    // Whether the store holds anything of a game, beyond the menu's own switches.
    bool StoredGameExists() const;

private:
    void Click();
};

}  // namespace regrow
