/*
 * Shows and changes the player's settings from the menu. Presses on volumes and toggles write to
 * PlayerSettings, while the two sound switches are passed on to Menu. Neither redraws anything:
 * OnFrame calls Show while the panel is visible, and Show compares the settings' revision and the
 * menu's flags with those it last drew.
 */
#include "shell/settings_page.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/engine.h"
#include "platform/services/player_settings.h"
#include "platform/ui/ui.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"
#include "shell/player_prefs.h"

namespace regrow {

const std::string_view SettingsPage::kFullscreenKey = player_prefs::kFullscreen;
const std::string_view SettingsPage::kGuideKey = player_prefs::kGuide;
const std::string_view SettingsPage::kMotionKey = player_prefs::kReduceMotion;

namespace {

std::string_view VolumeKey(int which) { return which == 0 ? player_prefs::kMusicVolume : player_prefs::kEffectsVolume; }

// Tenths, so ten presses go from silent to full and back exactly.
int Tenths(const PlayerSettings& s, int which) {
    // A volume that was never set counts as full. A stored 0.37 gives lround(3.7) = 4 and is shown
    // as 40%.
    const double v = std::clamp(s.GetNumber(VolumeKey(which), 1.0), 0.0, 1.0);
    return static_cast<int>(std::lround(v * 10));
}

void ShowVolume(const VolumeSlider& slider, int tenths) {
    if (Image* f = slider.fill.get()) f->SetFillAmount(static_cast<float>(tenths) / 10);
    if (Text* t = slider.value.get()) t->text = std::to_string(tenths * 10) + "%";
}

void ShowSwitch(const ObjectRef& button, const std::vector<const Sprite*>& sprites, bool silenced) {
    SceneObject* o = button.get();
    if (!o || sprites.size() < 2) return;
    if (auto* img = o->Get<Image>()) img->sprite = sprites[silenced ? 1 : 0];
}

}  // namespace

void SettingsPage::Click() {
    if (AudioManager* table = AudioManager::Find(*this)) table->Play("ClickSound");
}

void SettingsPage::Open() {
    Click();
    if (SceneObject* m = mainMenu.get()) m->Hide();
    if (SceneObject* p = panel.get()) p->Show();
    // This value stands for "nothing drawn yet" and makes Show redraw the switches too, even if
    // their flags have not changed.
    shown_ = ~0ul;
    Show();
}

void SettingsPage::Close() {
    Click();
    if (SceneObject* p = panel.get()) p->Hide();
    if (SceneObject* m = mainMenu.get()) m->Show();
}

void SettingsPage::Step(int which, int by) {
    PlayerSettings& s = engine().settings();
    // From 0.3 a step of +1 gives 3 + 1 = 4 and stores 0.4; at 10 it stays 10. Counting in whole
    // tenths keeps rounding errors from adding up.
    const int tenths = std::clamp(Tenths(s, which) + by, 0, 10);
    s.SetNumber(VolumeKey(which), tenths / 10.0);
    Click();
}

void SettingsPage::Toggle(std::string_view key, bool fallback) {
    PlayerSettings& s = engine().settings();
    // The fallback is what an unset key counts as, so the first press on the guide stores false
    // and on full screen true. Show must use the same fallback for its caption, or the two would
    // disagree.
    s.SetBool(key, !s.GetBool(key, fallback));
    Click();
}

void SettingsPage::Sfx() {
    if (Menu* m = menu.get()) m->SfxButton();
}

void SettingsPage::Music() {
    if (Menu* m = menu.get()) m->MusicButton();
}

void SettingsPage::OnFrame() {
    if (SceneObject* p = panel.get(); !p || !p->shownSelf()) return;
    Show();
}

void SettingsPage::Show() {
    // This test must come before `shown_` takes the revision below, or the redraw forced by Open
    // would miss the switches.
    if (Menu* m = menu.get(); m && (m->sfx != sfxShown_ || m->music != musicShown_ || shown_ == ~0ul)) {
        sfxShown_ = m->sfx;
        musicShown_ = m->music;
        ShowSwitch(sfxSwitch, sfxSprites, m->sfx);
        ShowSwitch(musicSwitch, musicSprites, m->music);
    }
    const PlayerSettings& s = engine().settings();
    if (s.revision() == shown_) return;
    shown_ = s.revision();
    ShowVolume(music, Tenths(s, kMusic));
    ShowVolume(effects, Tenths(s, kEffects));
    auto caption = [&](const Ref<Text>& t, const char* what, std::string_view key, bool fallback) {
        if (Text* label = t.get()) label->text = std::string(what) + (s.GetBool(key, fallback) ? ": ON" : ": OFF");
    };
    caption(fullscreenCaption, "FULL SCREEN", kFullscreenKey, false);
    caption(guideCaption, "GUIDE", kGuideKey, true);
    caption(motionCaption, "REDUCE MOTION", kMotionKey, false);
}

}  // namespace regrow
