#include "app/scene_needs.h"

#include <algorithm>
#include <cmath>

#include "content/game_scene.h"
#include "shell/guide_progress.h"
#include "platform/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/store/memory_store.h"
#include "platform/ui/scene_layout.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
void AddStyle(std::vector<LabelStyle>& styles, const LabelStyle& s) {
    if (std::find(styles.begin(), styles.end(), s) == styles.end()) styles.push_back(s);
}
void AddPicture(std::vector<Sprite>& pictures, const Sprite& s) {
    auto same = [&](const Sprite& p) { return p.file == s.file && p.nativeSize == s.nativeSize; };
    if (std::none_of(pictures.begin(), pictures.end(), same)) pictures.push_back(s);
}
}  // namespace

SceneNeeds NeedsOfScene(int index, const std::vector<std::pair<std::string, std::string>>& entries,
                        const PlayerSettings* settings) {
    MemoryStore store;
    for (const auto& [key, value] : entries) store.SetString(key, value);
    HeadlessDriver aside(store, 1);
    if (settings) aside.settings() = settings->InMemoryCopy();
    content::RegisterScenes(aside.engine());
    aside.engine().LoadScene(index);
    SceneNeeds needs;
    const SceneLayout layout(Input::kScreenWidth, Input::kScreenHeight);
    // Not the first frame alone: a continued game's backgrounds follow its
    // state at the first fixed step, its back garbage a frame after the state.
    // The labels are the first frame's: their texts move on every frame.
    for (int frame = 0; frame < kSceneNeedsFrames; ++frame) {
        aside.Frame(1.0f / 60);
        for (const Text* t : aside.engine().scene().FindAll<Text>())
            AddStyle(needs.labelStyles, {t->fontSize, t->bold, t->outline.a > 0 ? t->outlineWidth : 0});
        for (const Sprite* s : layout.PicturesDrawn(aside.engine().scene()))
            if (!s->file.empty()) AddPicture(needs.pictures, *s);
        if (frame == 0)
            for (const SceneLayout::Item& item : layout.Layout(aside.engine().scene(), nullptr))
                if (const Text* t = item.object->Get<Text>(); t && !t->text.empty() && !layout.Culled(item))
                    needs.labels.emplace_back(*t, t->LetterWidth(std::abs(item.object->size.x)));
    }
    for (const Sprite* s : aside.assets().All<Sprite>()) needs.spriteNames.push_back(s->assetName);
    aside.engine().Shutdown();
    return needs;
}

SceneNeeds NeedsOfGame(const PrefsStore& save, const PlayerSettings* settings) {
    auto entries = save.Entries();
    SceneNeeds needs = NeedsOfScene(1, entries, settings);
    if (entries.empty()) return needs;
    PlayerSettings freshSettings = settings ? settings->InMemoryCopy() : PlayerSettings();
    freshSettings.Erase(GuideProgress::kDone);
    SceneNeeds fresh = NeedsOfScene(1, {}, &freshSettings);
    for (const LabelStyle& s : fresh.labelStyles) AddStyle(needs.labelStyles, s);
    for (const Sprite& s : fresh.pictures) AddPicture(needs.pictures, s);
    for (auto& label : fresh.labels) needs.labels.push_back(std::move(label));
    for (std::string& name : fresh.spriteNames)
        if (std::find(needs.spriteNames.begin(), needs.spriteNames.end(), name) == needs.spriteNames.end())
            needs.spriteNames.push_back(std::move(name));
    return needs;
}

}  // namespace regrow
