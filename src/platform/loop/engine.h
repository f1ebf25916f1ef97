#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/scheduler.h"
#include "platform/scene/scene.h"

namespace regrow {

class PrefsStore;
class Random;
class DebugLog;
class Input;
class AudioDevice;
class Browser;
class AssetRegistry;
class PlayerSettings;
class FileExchange;

// What the engine reaches outside itself. The drivers supply these.
struct Services {
    PrefsStore* store = nullptr;
    Random* random = nullptr;
    DebugLog* log = nullptr;
    Input* input = nullptr;
    AudioDevice* audio = nullptr;
    Browser* browser = nullptr;
    AssetRegistry* assets = nullptr;
    PlayerSettings* settings = nullptr;  // none: kept in memory for this run
    FileExchange* files = nullptr;       // none: kept in memory for this run
};

struct FrameTime {
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrame = 0.333f;
    float deltaTime = 0;   // this frame's time (the fixed step inside fixed steps)
    float frameDelta = 0;  // this frame's time, also inside fixed steps
    double time = 0;       // sum of frame times
    unsigned long long frame = 0;
    int fixedStepsThisFrame = 0;
};

// A scene's building in stages: each Next() one, false once all are done.
// A scene change builds them all at once; a driver building a scene aside
// in its frames' spare time takes them one at a time (the first run of a
// big scene's code is what costs, in a browser that compiles as it goes).
class SceneStages {
public:
    virtual ~SceneStages() = default;
    virtual bool Next() = 0;
};

// The frame loop. One call of Step is one frame, in this order:
//   start pending components; fixed steps as the accumulated time asks;
//   per-frame steps; late steps; due delayed calls and routines;
//   destructions; the frame's store flush; a scene change asked for.
class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using StagedSceneBuilder = std::function<std::unique_ptr<SceneStages>(Scene&)>;

    explicit Engine(Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void AddScene(std::string name, SceneBuilder build);  // index = order added
    void AddStagedScene(std::string name, StagedSceneBuilder build);
    // Takes effect at the end of the frame (or at once before the first frame).
    void LoadScene(std::string_view name);
    void LoadScene(int index);
    int currentSceneIndex() const { return current_; }
    const std::string& currentSceneName() const;
    int SceneIndex(std::string_view name) const;
    // The first scene built a stage a call, before the first frame (no Step
    // until it returns false); true while stages are left. A scene with no
    // stages is built at the first call.
    bool LoadFirstSceneInStages(int index);

    void Step(float frameSeconds);
    // Between frames: applies a scene change asked for at once.
    void ApplyPendingSceneChange() { ApplySceneChange(); }

    // Whether the scene asked for (its index) may be switched to now: a
    // driver that makes a scene's first frame ahead holds the switch until
    // that is made, and the scene shown goes on meanwhile. Asked at the end
    // of each frame while a change waits; unset, a change is never held.
    // The first scene is never held. While one is, delayed calls and
    // routines wait: unheld, the scene that started them would have ended
    // at the end of the frame that asked, and they with it.
    using SceneGate = std::function<bool(int)>;
    void SetSceneGate(SceneGate gate) { gate_ = std::move(gate); }
    // The scene asked for and not switched to yet; -1: none.
    int pendingScene() const { return requested_; }

    // Store flushes asked for during a frame are done once, at its end; a
    // kill loses at most the frame it interrupted.
    void RequestFlush() { flushRequested_ = true; }
    void FlushNow();

    Scene& scene() { return *scene_; }
    const FrameTime& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    const Services& services() const { return services_; }
    PrefsStore& store() const { return *services_.store; }
    Random& random() const { return *services_.random; }
    DebugLog& log() const { return *services_.log; }
    Input& input() const { return *services_.input; }
    AudioDevice& audio() const { return *services_.audio; }
    Browser& browser() const { return *services_.browser; }
    AssetRegistry& assets() const { return *services_.assets; }
    PlayerSettings& settings() const { return services_.settings ? *services_.settings : *ownSettings_; }
    FileExchange& files() const { return services_.files ? *services_.files : *ownFiles_; }

    // Called between frames by drivers (quit, background).
    void Shutdown();

private:
    void ApplySceneChange();

    Services services_;
    std::unique_ptr<PlayerSettings> ownSettings_;
    std::unique_ptr<FileExchange> ownFiles_;
    std::unique_ptr<Scene> scene_;
    Scheduler scheduler_;
    FrameTime time_;
    double fixedAccumulator_ = 0;
    struct Entry {
        std::string name;
        SceneBuilder build;
        StagedSceneBuilder staged;
    };
    std::unique_ptr<SceneStages> staging_;  // a first scene being built in stages
    std::vector<Entry> scenes_;
    SceneGate gate_;
    bool held_ = false;
    int current_ = -1;
    int requested_ = -1;
    bool flushRequested_ = false;
    unsigned startChancesSeen_ = 0;
};

}  // namespace regrow
