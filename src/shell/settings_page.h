#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class Image;
class Menu;
class Sprite;
class Text;

// One volume on the SETTINGS page: a bar that shows it, and the two buttons
// that move it a tenth at a time.
struct VolumeSlider {
    Ref<Image> fill;
    Ref<Text> value;
};

// The SETTINGS page of the menu: the music and effects volumes beside the
// two sound switches (the menu's own, stored as before), full screen, the
// first-run guide and fewer moving effects. Everything but the switches goes
// into the player's settings file.
class SettingsPage final : public Component {
public:
    ObjectRef panel;
    ObjectRef mainMenu;
    Ref<Menu> menu;
    VolumeSlider music, effects;
    ObjectRef sfxSwitch, musicSwitch;  // the menu's switches, again, beside the sliders
    std::vector<const Sprite*> sfxSprites, musicSprites;
    Ref<Text> fullscreenCaption, guideCaption, motionCaption;

    void Open();
    void Close();
    void MusicDown() { Step(kMusic, -1); }
    void MusicUp() { Step(kMusic, +1); }
    void EffectsDown() { Step(kEffects, -1); }
    void EffectsUp() { Step(kEffects, +1); }
    void Sfx();
    void Music();
    void Fullscreen() { Toggle(kFullscreenKey, false); }
    void Guide() { Toggle(kGuideKey, true); }
    void ReduceMotion() { Toggle(kMotionKey, false); }

protected:
    void OnFrame() override;

private:
    static constexpr int kMusic = 0, kEffects = 1;
    static const std::string_view kFullscreenKey, kGuideKey, kMotionKey;
    void Step(int which, int by);
    void Toggle(std::string_view key, bool fallback);
    void Show();
    void Click();
    unsigned long shown_ = ~0ul;
    bool sfxShown_ = false, musicShown_ = false;
};

}  // namespace regrow
