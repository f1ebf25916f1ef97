/*
 * Stands between the menu's button and Menu::NewGame, which empties the store. AskNewGame either
 * starts at once or swaps the main menu for the confirm panel, whose two answers lead on to
 * Menu::NewGame or back to the main menu.
 */
#include "shell/new_game_confirm.h"

#include "platform/store/prefs_store.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"

namespace regrow {

bool NewGameConfirm::StoredGameExists() const {
    for (std::string_view key : keys::kAll) {
        // The menu and the sound table store these by themselves, so counting them would report a
        // game where none was played.
        if (key == keys::MySound || key == keys::MySoundAudio) continue;
        if (!Prefs().GetString(key).empty()) return true;
    }
    return false;
}

void NewGameConfirm::Click() {
    if (AudioManager* table = AudioManager::Find(*this)) table->Play("ClickSound");
}

void NewGameConfirm::AskNewGame() {
    Menu* m = menu.get();
    if (!m) return;
    if (!StoredGameExists() || !confirmPanel) {
        // NewGame sounds the click itself through StartGame, so Click is left to the path that
        // asks.
        m->NewGame();
        return;
    }
    Click();
    if (mainMenu) mainMenu->Hide();
    confirmPanel->Show();
}

void NewGameConfirm::ConfirmNewGame() {
    if (confirmPanel) confirmPanel->Hide();
    if (Menu* m = menu.get()) m->NewGame();
}

void NewGameConfirm::KeepSavedGame() {
    if (confirmPanel) confirmPanel->Hide();
    if (mainMenu) mainMenu->Show();
    Click();
}

}  // namespace regrow
