#include "platform/loop/engine.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/services/debug_log.h"
#include "platform/services/file_exchange.h"
#include "platform/services/player_settings.h"
#include "platform/store/prefs_store.h"

namespace regrow {

Engine::Engine(Services services)
    : services_(services),
      ownSettings_(services.settings ? nullptr : std::make_unique<PlayerSettings>()),
      ownFiles_(services.files ? nullptr : std::make_unique<MemoryFileExchange>()),
      scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    staging_.reset();  // a half-built scene's builder goes before the scene
    scene_.reset();    // components end before the scheduler they use
    scheduler_.Clear();
}

void Engine::AddScene(std::string name, SceneBuilder build) {
    scenes_.push_back({std::move(name), std::move(build), {}});
}

void Engine::AddStagedScene(std::string name, StagedSceneBuilder build) {
    scenes_.push_back({std::move(name), {}, std::move(build)});
}

int Engine::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::currentSceneName() const {
    static const std::string none;
    return current_ >= 0 ? scenes_[static_cast<std::size_t>(current_)].name : none;
}

void Engine::LoadScene(std::string_view name) {
    int i = SceneIndex(name);
    if (i < 0) {
        log().Write("Scene '" + std::string(name) + "' couldn't be loaded");
        return;
    }
    LoadScene(i);
}

void Engine::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) {
        log().Write("Scene index " + std::to_string(index) + " couldn't be loaded");
        return;
    }
    requested_ = index;
    if (time_.frame == 0 && current_ < 0) ApplySceneChange();
}

bool Engine::LoadFirstSceneInStages(int index) {
    if (!staging_) {
        const bool first = time_.frame == 0 && current_ < 0;
        if (!first || index < 0 || index >= static_cast<int>(scenes_.size()) ||
            !scenes_[static_cast<std::size_t>(index)].staged) {
            LoadScene(index);
            return false;
        }
        current_ = index;
        scene_->BeginBuild();
        staging_ = scenes_[static_cast<std::size_t>(index)].staged(*scene_);
    }
    if (staging_->Next()) return true;
    staging_.reset();
    scene_->EndBuild();
    return false;
}

void Engine::ApplySceneChange() {
    if (requested_ < 0) return;
    held_ = gate_ && current_ >= 0 && !gate_(requested_);
    if (held_) return;
    int index = requested_;
    requested_ = -1;
    scene_->UnloadAllButKept();
    current_ = index;
    scene_->BeginBuild();
    const Entry& entry = scenes_[static_cast<std::size_t>(index)];
    if (entry.staged) {
        for (auto stages = entry.staged(*scene_); stages->Next();) {}
    } else {
        entry.build(*scene_);
    }
    scene_->EndBuild();
}

void Engine::Step(float frameSeconds) {
    float dt = std::clamp(frameSeconds, 0.0f, FrameTime::kMaxFrame);
    time_.frame += 1;
    time_.time += dt;
    time_.deltaTime = dt;
    time_.frameDelta = dt;
    Scene& s = *scene_;
    const auto& comps = s.components();

    // 1. Start what became live since the last frame; nothing can have
    // unless a component was added or enabled or an object shown.
    if (s.startChances() != startChancesSeen_) {
        startChancesSeen_ = s.startChances();  // a start that shows more looks again next frame
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (!c->started() && c->enabled() && s.IsRunnable(*c)) {
                c->core_.started = true;
                s.HooksChanged();
                c->OnStart();
            }
        }
    }

    // 2. Fixed steps, as many as the accumulated time asks.
    fixedAccumulator_ += dt;
    time_.fixedStepsThisFrame = 0;
    time_.deltaTime = FrameTime::kFixedStep;
    // A small tolerance keeps 0.02 s frames at one step each despite rounding.
    while (fixedAccumulator_ + 1e-6 >= FrameTime::kFixedStep) {
        fixedAccumulator_ -= FrameTime::kFixedStep;
        ++time_.fixedStepsThisFrame;
        for (Component* c : s.WithHook(Component::kFixedHook))
            if (c->started() && c->enabled() && s.IsRunnable(*c)) c->OnFixedStep();
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    time_.deltaTime = dt;

    // 3. Per-frame steps.
    for (Component* c : s.WithHook(Component::kFrameHook))
        if (c->started() && c->enabled() && s.IsRunnable(*c)) c->OnFrame();

    // 4. Late steps.
    for (Component* c : s.WithHook(Component::kLateHook))
        if (c->started() && c->enabled() && s.IsRunnable(*c)) c->OnLateFrame();

    // 5. Delayed calls and routine resumptions that are due.
    if (!held_) scheduler_.RunDue(time_.time, time_.frame);

    // 6. Destructions.
    s.RunDueDestructions(time_.time);

    // 7. The frame's flush, once for all who asked.
    if (flushRequested_) FlushNow();

    // 8. A scene change asked for during the frame (or held since).
    ApplySceneChange();
}

void Engine::FlushNow() {
    flushRequested_ = false;
    if (services_.store) services_.store->Flush();
}

void Engine::Shutdown() {
    FlushNow();
    if (services_.store) {
        services_.store->Checkpoint(true);
        services_.store->Backup();
    }
}

}  // namespace regrow
