#include "app/scene_needs.h"

#include <algorithm>
#include <cmath>

#include "content/game_scene.h"
#include "content/sprites.h"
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

// One scene built aside, run for its first frames and ended: a piece each.
class SceneAside {
public:
    // `settings`: the text of the player's settings to copy (null: none).
    SceneAside(int index, const std::vector<std::pair<std::string, std::string>>& entries, const std::string* settings)
        : index_(index), layout_(Input::kScreenWidth, Input::kScreenHeight) {
        for (const auto& [key, value] : entries) store_.SetString(key, value);
        driver_ = std::make_unique<HeadlessDriver>(store_, 1);
        if (settings)
            for (const auto& [key, value] : PlayerSettings::Parse(*settings)) driver_->settings().Set(key, value);
        content::RegisterScenes(driver_->engine());
    }
    // Not the first frame alone: a continued game's backgrounds follow its
    // state at the first fixed step, its back garbage a frame after the state.
    // First the scene as built, before any step: the frame that enters it
    // draws it so. The labels are those two frames': their texts move on
    // every frame. False once the frames are run (and none was).
    bool Frame() {
        if (frame_ >= kSceneNeedsFrames) return false;
        HeadlessDriver& aside = *driver_;
        if (frame_ == kBuild) {  // a piece of its own
            aside.engine().LoadScene(index_);
            ++frame_;
            return true;
        }
        if (frame_ > kBuilt) aside.Frame(1.0f / 60);
        for (const Text* t : aside.engine().scene().FindAll<Text>())
            AddStyle(needs_.labelStyles, {t->fontSize, t->bold, t->outline.a > 0 ? t->outlineWidth : 0});
        for (const Sprite* s : layout_.PicturesDrawn(aside.engine().scene()))
            if (!s->file.empty()) AddPicture(needs_.pictures, *s);
        if (frame_ <= 0)
            for (const SceneLayout::Item& item : layout_.Layout(aside.engine().scene(), nullptr))
                if (const Text* t = item.object->Get<Text>(); t && !t->text.empty() && !layout_.Culled(item))
                    needs_.labels.emplace_back(*t, t->LetterWidth(std::abs(item.object->size.x)));
        ++frame_;
        return true;
    }
    SceneNeeds End() {
        for (const Sprite* s : driver_->assets().All<Sprite>()) needs_.spriteNames.push_back(s->assetName);
        driver_->engine().Shutdown();
        driver_.reset();
        return std::move(needs_);
    }

private:
    static constexpr int kBuild = -2, kBuilt = -1;
    int index_;
    MemoryStore store_;
    std::unique_ptr<HeadlessDriver> driver_;
    const SceneLayout layout_;
    int frame_ = kBuild;
    SceneNeeds needs_;
};

SceneNeeds NeedsOfScene(int index, const std::vector<std::pair<std::string, std::string>>& entries,
                        const PlayerSettings* settings) {
    const std::string text = settings ? settings->Text() : std::string();
    SceneAside aside(index, entries, settings ? &text : nullptr);
    while (aside.Frame()) {}
    return aside.End();
}

GameNeedsSteps::GameNeedsSteps(const PrefsStore& save, const PlayerSettings* settings, bool sizesFirst)
    : entries_(save.Entries()), hasSettings_(settings != nullptr), readingSizes_(sizesFirst) {
    if (settings) settings_ = settings->Text();
    // The fresh game's copy without the guide's progress.
    PlayerSettings fresh;
    if (settings)
        for (const auto& [key, value] : PlayerSettings::Parse(settings_))
            if (key != GuideProgress::kDone) fresh.Set(key, value);
    freshSettings_ = fresh.Text();
}

GameNeedsSteps::~GameNeedsSteps() = default;

bool GameNeedsSteps::Step() {
    const int scenes = entries_.empty() ? 1 : 2;
    if (scenesDone_ >= scenes) return true;
    if (readingSizes_) {
        readingSizes_ = content::ReadSpriteSizes(16);
        return false;
    }
    if (!aside_) {
        // The world in the save first, then a new one.
        if (scenesDone_ == 0) {
            aside_ = std::make_unique<SceneAside>(1, entries_, hasSettings_ ? &settings_ : nullptr);
        } else {
            aside_ = std::make_unique<SceneAside>(1, decltype(entries_){}, &freshSettings_);
        }
        return false;
    }
    if (aside_->Frame()) return false;
    SceneNeeds made = aside_->End();
    aside_.reset();
    if (scenesDone_++ == 0) {
        needs_ = std::move(made);
    } else {
        for (const LabelStyle& s : made.labelStyles) AddStyle(needs_.labelStyles, s);
        for (const Sprite& s : made.pictures) AddPicture(needs_.pictures, s);
        for (auto& label : made.labels) needs_.labels.push_back(std::move(label));
        for (std::string& name : made.spriteNames)
            if (std::find(needs_.spriteNames.begin(), needs_.spriteNames.end(), name) == needs_.spriteNames.end())
                needs_.spriteNames.push_back(std::move(name));
    }
    return scenesDone_ >= scenes;
}

SceneNeeds NeedsOfGame(const PrefsStore& save, const PlayerSettings* settings) {
    GameNeedsSteps steps(save, settings);
    while (!steps.Step()) {}
    return steps.Take();
}

}  // namespace regrow
