#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/services/player_settings.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"

namespace regrow {

// What the first frames of a scene will draw, read from one built aside on a
// store in memory: for a driver to prepare it while another scene shows.
struct LabelStyle {
    int fontSize = 48;
    bool bold = false;
    int outlineWidth = 0;  // 0: no rim
    friend bool operator==(const LabelStyle&, const LabelStyle&) = default;
};
struct SceneNeeds {
    std::vector<LabelStyle> labelStyles;
    // The pictures on screen (copies: the scene they came from is gone).
    std::vector<Sprite> pictures;
    // Every picture the scene's building loads, by asset name.
    std::vector<std::string> spriteNames;
    // The labels on screen (copies), with the width of their boxes.
    std::vector<std::pair<Text, float>> labels;
};
// What the next frame of a built scene draws: its pictures and labels, and
// the styles of all its labels (a page shows its first frame only once they
// are made).
SceneNeeds NeedsOfShown(const Scene& scene);
// The frames of a scene whose pictures count as its first, after the one
// that shows it as built: the state a save holds reaches some of them only
// after a step or two. (The window keeps what was made ahead for fewer frames
// than it claims pictures in.)
inline constexpr int kSceneNeedsFrames = 4;
// The same found out a piece at a time (a scene's building, then each of its
// frames), for a driver that has only its frames' spare time for it.
class SceneNeedsFinder {
public:
    // Scene `index` on a store holding these entries, with a copy of these
    // settings (both read now).
    SceneNeedsFinder(int index, const std::vector<std::pair<std::string, std::string>>& entries,
                     const PlayerSettings* settings);
    // The game scene as the menu leads to it (see NeedsOfGame).
    static SceneNeedsFinder OfGame(const PrefsStore& save, const PlayerSettings* settings);
    SceneNeedsFinder(SceneNeedsFinder&&) noexcept;
    ~SceneNeedsFinder();
    // One piece; false once nothing is left.
    bool Step();
    // What was found, the pieces left done first.
    SceneNeeds Take();

private:
    struct Aside;
    std::vector<std::unique_ptr<Aside>> asides_;  // the game's, then a fresh one's
    std::size_t next_ = 0;
};

// Scene `index` on a store holding these entries (a copy of a save's), with a
// copy of the player's settings (the guide's progress decides what it shows).
SceneNeeds NeedsOfScene(int index, const std::vector<std::pair<std::string, std::string>>& entries = {},
                        const PlayerSettings* settings = nullptr);
// The game scene as the menu leads to it: the world in the save, or a new one
// (NEW GAME erases the save first, and the guide's progress).
SceneNeeds NeedsOfGame(const PrefsStore& save, const PlayerSettings* settings = nullptr);

}  // namespace regrow
