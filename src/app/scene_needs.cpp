#include "app/scene_needs.h"

#include <algorithm>
#include <cmath>

#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/store/memory_store.h"
#include "platform/ui/scene_layout.h"
#include "platform/ui/ui.h"
#include "shell/guide_progress.h"

namespace regrow {

namespace {
void AddStyle(std::vector<LabelStyle>& styles, const LabelStyle& s) {
    if (std::find(styles.begin(), styles.end(), s) == styles.end()) styles.push_back(s);
}
void AddPicture(std::vector<Sprite>& pictures, const Sprite& s) {
    auto same = [&](const Sprite& p) { return p.file == s.file && p.nativeSize == s.nativeSize; };
    if (std::none_of(pictures.begin(), pictures.end(), same)) pictures.push_back(s);
}
using Pairs = std::vector<std::pair<std::string, std::string>>;
PlayerSettings CopyOf(const PlayerSettings* settings) { return settings ? settings->InMemoryCopy() : PlayerSettings(); }

void AddShown(const Scene& scene, SceneNeeds& needs, bool labels) {
    const SceneLayout layout(Input::kScreenWidth, Input::kScreenHeight);
    for (const Text* t : scene.FindAll<Text>())
        AddStyle(needs.labelStyles, {t->fontSize, t->bold, t->outline.a > 0 ? t->outlineWidth : 0});
    for (const Sprite* s : layout.PicturesDrawn(scene))
        if (!s->file.empty()) AddPicture(needs.pictures, *s);
    if (labels)
        for (const SceneLayout::Item& item : layout.Layout(scene, nullptr))
            if (const Text* t = item.object->Get<Text>(); t && !t->text.empty() && !layout.Culled(item))
                needs.labels.emplace_back(*t, t->LetterWidth(std::abs(item.object->size.x)));
}
}  // namespace

SceneNeeds NeedsOfShown(const Scene& scene) {
    SceneNeeds needs;
    AddShown(scene, needs, true);
    return needs;
}

// One scene built aside on a store in memory, and run for its first frames.
struct SceneNeedsFinder::Aside {
    int index;
    PlayerSettings settings;  // bound to no file
    MemoryStore store;
    std::unique_ptr<HeadlessDriver> driver;
    int frame = -1;  // -1: not built yet (or in part)
    SceneNeeds needs;

    Aside(int sceneIndex, const Pairs& entries, PlayerSettings playerSettings)
        : index(sceneIndex), settings(std::move(playerSettings)) {
        for (const auto& [key, value] : entries) store.SetString(key, value);
    }
    // The building, or one frame: false once done.
    bool Step() {
        if (frame < 0) {
            if (!driver) {
                driver = std::make_unique<HeadlessDriver>(store, 1);
                driver->settings() = std::move(settings);
                content::RegisterScenes(driver->engine());
            }
            // A stage a piece: the first run of all the game scene's building
            // at once was one long frame of the menu in the browser.
            if (!driver->engine().LoadFirstSceneInStages(index)) frame = 0;
            return true;
        }
        HeadlessDriver& aside = *driver;
        // Not the first frame alone: a continued game's backgrounds follow its
        // state at the first fixed step, its back garbage a frame after the
        // state. The labels are the first drawn frame's: their texts move on
        // every frame. A scene is first drawn in the frame after the one its
        // components started in.
        aside.Frame(1.0f / 60);
        AddShown(aside.engine().scene(), needs, frame == 1);
        if (++frame < kSceneNeedsFrames) return true;
        for (const Sprite* s : aside.assets().All<Sprite>()) needs.spriteNames.push_back(s->assetName);
        aside.engine().Shutdown();
        driver.reset();
        return false;
    }
};

SceneNeedsFinder::SceneNeedsFinder(int index, const Pairs& entries, const PlayerSettings* settings) {
    asides_.push_back(std::make_unique<Aside>(index, entries, CopyOf(settings)));
}

SceneNeedsFinder::SceneNeedsFinder(SceneNeedsFinder&&) noexcept = default;
SceneNeedsFinder::~SceneNeedsFinder() = default;

SceneNeedsFinder SceneNeedsFinder::OfGame(const PrefsStore& save, const PlayerSettings* settings) {
    const Pairs entries = save.Entries();
    SceneNeedsFinder finder(1, entries, settings);
    if (!entries.empty()) {
        PlayerSettings fresh = CopyOf(settings);
        fresh.Erase(GuideProgress::kDone);
        finder.asides_.push_back(std::make_unique<Aside>(1, Pairs{}, std::move(fresh)));
    }
    return finder;
}

bool SceneNeedsFinder::Step() {
    if (next_ >= asides_.size()) return false;
    if (!asides_[next_]->Step()) ++next_;
    return next_ < asides_.size();
}

SceneNeeds SceneNeedsFinder::Take() {
    while (Step()) {}
    SceneNeeds needs = std::move(asides_.front()->needs);
    for (std::size_t i = 1; i < asides_.size(); ++i) {
        SceneNeeds& more = asides_[i]->needs;
        for (const LabelStyle& s : more.labelStyles) AddStyle(needs.labelStyles, s);
        for (const Sprite& s : more.pictures) AddPicture(needs.pictures, s);
        for (auto& label : more.labels) needs.labels.push_back(std::move(label));
        for (std::string& name : more.spriteNames)
            if (std::find(needs.spriteNames.begin(), needs.spriteNames.end(), name) == needs.spriteNames.end())
                needs.spriteNames.push_back(std::move(name));
    }
    asides_.clear();
    next_ = 0;
    return needs;
}

SceneNeeds NeedsOfScene(int index, const Pairs& entries, const PlayerSettings* settings) {
    return SceneNeedsFinder(index, entries, settings).Take();
}

SceneNeeds NeedsOfGame(const PrefsStore& save, const PlayerSettings* settings) {
    return SceneNeedsFinder::OfGame(save, settings).Take();
}

}  // namespace regrow
