/*
 * Turns the fill of the oxygen bar into one of four states, and the state into artwork and music.
 * OnFrame copies the fill into oxygenLevel; OnLateFrame derives the state from it and then applies
 * that state, in this order so that picture and theme match the new level. The four level flags
 * are shared between OnStart, which raises them, and UpdateEnvironment, which lowers a state's
 * flag once its theme has had its turn.
 */
#include "environment/environment_changer.h"

#include "platform/ui/ui.h"
#include "services/play_named.h"
#include "services/sound_table.h"

namespace regrow {

const char* EnvironmentChanger::ThemeName(Environment e) {
    switch (e) {
        case Environment::Unproductive: return "Unproductive";
        case Environment::Balanced: return "Balanced";
        case Environment::Standart: return "Standart";
        case Environment::Productive: return "Productive";
    }
    return "";
}

void EnvironmentChanger::OnStart() {
    soundManager = FindSoundTable(*this);
    instance = this;
    audioSource = object().Get<AudioSource>();
    level1 = level2 = level3 = level4 = true;
}

void EnvironmentChanger::OnFrame() {
    if (!oxygenBar) return;
    if (Image* img = oxygenBar->Get<Image>()) oxygenLevel = img->fillAmount();
}

void EnvironmentChanger::OnLateFrame() {
    SetOxygenForView();
    UpdateEnvironment();
}

void EnvironmentChanger::SetOxygenForView() {
    // The two lower bounds are compared in double, the top one in float: the
    // float nearest 0.45 lies just below 0.45 and so stays Balanced.
    const float level = oxygenLevel;
    const double wide = level;
    // A fill set to 0.2f widens to slightly more than 0.2 and so counts as Balanced. A NaN fails
    // every test here and leaves the state unchanged.
    if (wide < kBalancedFrom)
        environment = Environment::Unproductive;
    else if (wide >= kBalancedFrom && wide < kStandartFrom)
        environment = Environment::Balanced;
    else if (wide >= kStandartFrom && level < kProductiveFrom)
        environment = Environment::Standart;
    else if (level >= kProductiveFrom)
        environment = Environment::Productive;
}

void EnvironmentChanger::UpdateEnvironment() {
    const auto index = static_cast<std::size_t>(environment);
    // A state without an entry in artwork keeps the picture shown before.
    if (generalView && index < artwork.size())
        if (Image* img = generalView->Get<Image>()) img->sprite = artwork[index];

    bool* flag = nullptr;
    switch (environment) {
        case Environment::Unproductive: flag = &level1; break;
        case Environment::Balanced: flag = &level2; break;
        case Environment::Standart: flag = &level3; break;
        case Environment::Productive: flag = &level4; break;
    }
    if (!flag) return;
    // The flag is passed on before it is cleared. When the level later returns to this state the
    // flag is false, so the music is left alone instead of restarting every frame.
    ThemeMusic(*flag, ThemeName(environment));
    *flag = false;
}

void EnvironmentChanger::ChangeAudio(const std::string& clipname) {
    // The first entry with the name wins; an unknown name leaves the clip unchanged.
    for (const ThemeMusics& m : musics) {
        if (m.name != clipname) continue;
        if (audioSource) audioSource->clip = m.clip;
        return;
    }
}

void EnvironmentChanger::ThemeMusic(bool _state, const std::string& _clipname) {
    if (!_state || !soundManager) return;
    // The listed sounds are stopped first so that the new theme does not play over one of them.
    for (const std::string& name : soundNames) soundManager->Stop(name);
    soundManager->Play(_clipname);
}

}  // namespace regrow
