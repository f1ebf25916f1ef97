/*
 * Holds the behaviour of the UI components: picture fills, button presses, affordability looks and
 * animation. An Animator only counts time in OnFrame; pose() works out scale, offset and alpha
 * from those times on request and changes nothing, so it can be asked repeatedly within a frame.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/engine.h"

namespace regrow {

void Image::SetFillAmount(float f) {
    // clamp would let a NaN through, since its comparisons are false for one.
    if (std::isnan(f)) f = 0;
    fill_ = std::clamp(f, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (sprite) object().size = sprite->nativeSize;
}

bool Button::Press() {
    if (!enabled() || !object().IsLive() || scene().IsPendingRemoval(object())) return false;
    // Operations may add bindings or destroy this button; run a copy.
    auto ops = operations_;
    for (auto& op : ops) op(*this);
    return true;
}

const char* LookName(ButtonLook look) {
    switch (look) {
        case ButtonLook::Affordable: return "affordable";
        case ButtonLook::Unaffordable: return "unaffordable";
        case ButtonLook::Plain: break;
    }
    return "plain";
}

void AffordableLook::OnLateFrame() {
    auto* b = object().Get<Button>();
    if (!b || !affordable) return;
    b->look = affordable() ? ButtonLook::Affordable : ButtonLook::Unaffordable;
}

void Animator::Play(std::string_view state) {
    if (state_ == state) return;  // continues from its current time
    state_.assign(state);
    stateTime_ = 0;
}

void Animator::OnFrame() {
    float dt = FrameTime();
    stateTime_ += dt;
    // A flag's clock returns to zero while it is off, so its motion starts from the beginning next
    // time.
    for (auto& [name, motion] : whileTrue) {
        (void)motion;
        if (GetBool(name))
            paramTime_[name] += dt;
        else
            paramTime_[name] = 0;
    }
}

namespace {
// For length 2 at time 3.5, a loop wraps 1.75 to 0.75, and ping-pong folds that to 0.5. A
// ping-pong without loop ends back at 0 and stays there.
float Progress(const Motion& m, float t) {
    if (m.length <= 0) return 1;
    float u = t / m.length;
    if (m.loop) {
        u = u - std::floor(u);
        if (m.pingPong) u = u < 0.5f ? u * 2 : 2 - u * 2;
    } else if (m.pingPong) {
        u = std::min(u, 1.0f);
        u = u < 0.5f ? u * 2 : 2 - u * 2;
    }
    return std::clamp(u, 0.0f, 1.0f);
}
// Scales and alphas multiply and offsets add, so the state's motion and those of several flags
// stack.
void Apply(const Motion& m, float u, Animator::Pose& p) {
    auto lerp = [u](float a, float b) { return a + (b - a) * u; };
    p.scale.x *= lerp(m.scaleFrom.x, m.scaleTo.x);
    p.scale.y *= lerp(m.scaleFrom.y, m.scaleTo.y);
    p.offset.x += lerp(m.offsetFrom.x, m.offsetTo.x);
    p.offset.y += lerp(m.offsetFrom.y, m.offsetTo.y);
    p.alpha *= lerp(m.alphaFrom, m.alphaTo);
}
}  // namespace

Animator::Pose Animator::pose() const {
    Pose p;
    if (!enabled()) return p;
    if (auto it = states.find(state_); it != states.end()) Apply(it->second, Progress(it->second, stateTime_), p);
    for (auto& [name, motion] : whileTrue)
        if (GetBool(name)) {
            // A flag may have no clock yet if no OnFrame has run since its motion was added; it
            // then starts at 0.
            auto t = paramTime_.find(name);
            Apply(motion, Progress(motion, t == paramTime_.end() ? 0 : t->second), p);
        }
    return p;
}

}  // namespace regrow
