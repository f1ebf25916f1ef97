/*
 * Connects a component to its scene and engine. Service and lookup calls are forwarded, while
 * delays become due times on the engine's clock with this component as owner, so the component
 * must be attached to an object first.
 */
#include "platform/scene/component.h"

#include "platform/loop/engine.h"
#include "platform/services/debug_log.h"

namespace regrow {

Engine& Component::engine() const { return scene().engine(); }

void Component::SetEnabled(bool on) {
    // Testing the owner first matters, as scene() dereferences it.
    if (on && !core_.enabled && core_.owner) scene().MayStartMore();
    core_.enabled = on;
}

// An override must not call this base version, or its hook is marked empty and skipped from then
// on.
void Component::OnFrame() { Empty(kFrameHook); }
void Component::OnFixedStep() { Empty(kFixedHook); }
void Component::OnLateFrame() { Empty(kLateHook); }

void Component::Empty(Hook h) {
    core_.empty |= h;
    scene().HooksChanged();
}

// Inside a fixed step this is 0.02, not the frame's time.
float Component::FrameTime() const { return engine().time().deltaTime; }
PrefsStore& Component::Prefs() const { return engine().store(); }
Random& Component::Rand() const { return engine().random(); }
void Component::Log(std::string_view line) const { engine().log().Write(line); }
Input& Component::Touches() const { return engine().input(); }

SceneObject* Component::FindObject(std::string_view name) const { return scene().FindObject(name); }

void Component::CallLater(std::function<void()> fn, float seconds) {
    engine().scheduler().CallLater(this, std::move(fn), engine().time().time + seconds);
}

void Component::CallRepeating(std::function<void()> fn, float first, float every) {
    engine().scheduler().CallRepeating(this, std::move(fn), engine().time().time + first, every);
}

void Component::StartRoutine(Routine routine) {
    // A routine that never waited has already finished; its destructor frees it here.
    if (routine.done()) return;
    engine().scheduler().Adopt(this, std::move(routine), engine().time().time, engine().time().frame);
}

}  // namespace regrow
