#include "shell/menu.h"

#include "platform/loop/engine.h"
#include "platform/services/browser.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "records/saving.h"
#include "shell/audio_manager.h"
#include "shell/guide_progress.h"

namespace regrow {

namespace {
constexpr int kGameScene = 1;

void ShowSprite(const ObjectRef& button, const std::vector<const Sprite*>& sprites, std::size_t i) {
    SceneObject* o = button.get();
    if (!o || i >= sprites.size()) return;
    if (auto* img = o->Get<Image>()) img->sprite = sprites[i];
}

// One switch: while silenced every entry is stopped and muted; while on its
// volume is restored for the next play (nothing is played here).
void ApplySwitch(AudioManager* table, const std::vector<Sound*>* entries, bool silenced) {
    if (!table || !entries) return;
    for (Sound* s : *entries) {
        if (silenced) {
            table->Stop(s->name);
            s->volume = 0;
        } else {
            s->volume = 1;
        }
    }
}
}  // namespace

template <>
struct SaveFields<Menu> {
    static constexpr auto fields = std::make_tuple(Keep(&Menu::sfx, &Data::sfx), Keep(&Menu::music, &Data::music));
};

AudioManager* Menu::Table() const { return AudioManager::Find(*this); }

void Menu::OnStart() {
    // The record's defaults silence both (true), the menu's do not: without
    // this, a first launch killed after one frame would come back mute.
    if (!saving::LoadAtStart(*this, keys::MySound, loadedData, data)) saving::WriteBack(*this, data);
}

void Menu::OnFrame() {
    SoundButtons();
    LoadData();
}

void Menu::SoundButtons() {
    AudioManager* table = Table();
    ShowSprite(sfxBut, sfxSprites, sfx ? 1 : 0);
    ApplySwitch(table, table ? &table->sfxSounds : nullptr, sfx);
    ShowSprite(musicBut, musicSprites, music ? 1 : 0);
    ApplySwitch(table, table ? &table->musicSounds : nullptr, music);
}

void Menu::LoadData() {
    saving::StoreThenCopy(*this, keys::MySound, data, myJsonSoundString, writtenFrom);
    saving::Flush(*this);
}

void Menu::StartGame() {
    engine().LoadScene(kGameScene);
    StartRoutine(FirstActive());
    if (AudioManager* table = Table()) table->Play("ClickSound");
}

void Menu::NewGame() {
    Prefs().EraseAll();
    GuideProgress(engine().settings()).Restart();
    StartGame();
}

void Menu::CreditsMenuDisplay() {
    if (AudioManager* table = Table()) table->Play("ClickSound");
    if (creditsMenu) creditsMenu->Show();
    if (mainMenu) mainMenu->Hide();
}

void Menu::MainMenu() {
    if (mainMenu) mainMenu->Show();
    if (creditsMenu) creditsMenu->Hide();
    if (AudioManager* table = Table()) table->Play("ClickSound");
}

void Menu::SfxButton() { sfx = !sfx; }
void Menu::MusicButton() { music = !music; }

void Menu::OpenLink(const std::string& url) {
    // Only web pages: a settings file must not make the menu launch programs.
    if (Browser::IsWebAddress(url)) engine().browser().Open(url);
    if (AudioManager* table = Table()) table->Play("ClickSound");
}

void Menu::FB() { OpenLink(faceURL); }
void Menu::IG() { OpenLink(instagramURL); }
void Menu::IN() { OpenLink(linkedinURL); }

void Menu::DoneFirst() {
    if (AudioManager* table = Table()) table->first = false;
}

Routine Menu::FirstActive() {
    co_await WaitSeconds{4};
    if (AudioManager* table = Table()) {
        table->first = false;
        table->data.first = table->first;
    }
}

}  // namespace regrow
