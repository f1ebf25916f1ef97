#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/loop/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "shell/settings.h"
#include "records/saved_record.h"

namespace regrow {

class AudioManager;

// The menu scene: continue or new game, credits, the sound switches
// ("MySound") and the makers' links.
class Menu final : public Component, public SavedRecord {
public:
    ObjectRef mainMenu;
    ObjectRef creditsMenu;
    ObjectRef sfxBut;                         // carries an Image
    ObjectRef musicBut;                       // carries an Image
    std::vector<const Sprite*> sfxSprites;    // [0] on, [1] silenced
    std::vector<const Sprite*> musicSprites;  // [0] on, [1] silenced
    bool sfx = false;
    bool music = false;
    // The makers' pages; the scene sets them from the settings file.
    std::string faceURL = Settings{}.facebook;
    std::string instagramURL = Settings{}.instagram;
    std::string linkedinURL = Settings{}.linkedin;
    std::string myJsonSoundString;

    void StartGame();
    void NewGame();
    void CreditsMenuDisplay();
    void MainMenu();
    void SfxButton();
    void MusicButton();
    void FB();
    void IG();
    void IN();
    void DoneFirst();
    Routine FirstActive();

    void SoundButtons();
    void LoadData();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    AudioManager* Table() const;
    void OpenLink(const std::string& url);
};

}  // namespace regrow
