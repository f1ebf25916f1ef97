#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class SoundTable;

// A theme clip by name, authored in the scene.
struct ThemeMusics {
    std::string name;
    const AudioClip* clip = nullptr;
};

// Turns the oxygen bar's fill into the state of the world and applies it:
// artwork, and each state's theme once per scene load.
class EnvironmentChanger final : public Component {
public:
    enum class Environment : std::int32_t { Unproductive = 0, Balanced = 1, Standart = 2, Productive = 3 };
    // The bar's fill from which each state after Unproductive holds.
    static constexpr double kBalancedFrom = 0.2;
    static constexpr double kStandartFrom = 0.45;
    static constexpr float kProductiveFrom = 0.75f;

    ObjectRef generalView;  // with an Image
    ObjectRef oxygenBar;    // the bar's fill image ("FrontImage")
    SoundTable* soundManager = nullptr;

    Environment environment = Environment::Unproductive;
    float oxygenLevel = 0;  // the bar's fill, copied every frame

    // The live component, from its start on (empty once it has ended).
    static inline Ref<EnvironmentChanger> instance;
    AudioSource* audioSource = nullptr;  // on the same object

    std::vector<ThemeMusics> musics;
    std::vector<std::string> soundNames = std::vector<std::string>(4);

    bool level1 = false, level2 = false, level3 = false, level4 = false;

    void ChangeAudio(const std::string& clipname);
    void ThemeMusic(bool _state, const std::string& _clipname);
    void SetOxygenForView();
    void UpdateEnvironment();

    // One sprite per state, by the state's value; authored in the scene.
    void SetArtwork(std::vector<const Sprite*> sprites) { artwork = std::move(sprites); }
    const std::vector<const Sprite*>& Artwork() const { return artwork; }

    static const char* ThemeName(Environment e);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    std::vector<const Sprite*> artwork;
};

}  // namespace regrow
