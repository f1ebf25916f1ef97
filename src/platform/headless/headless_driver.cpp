/*
 * Runs an engine from a list of script commands and turns its state into lines of text. Run hands
 * commands to Frame, QueueTouch, Press, LoadScene or a read-back; a failed one is reported and
 * sets the result to 1, yet the commands after it still run. Touches are only queued, and Frame
 * feeds them to the input one phase per step, so they need later frames to take effect.
 */
#include "platform/headless/headless_driver.h"

#include "platform/core/charconv.h"
#include <cstdio>
#include <ostream>

#include "platform/scene/component.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
// Escapes line breaks, quotes and backslashes so that a text stays on one line of output: say "hi"
// becomes "say \"hi\"". Other characters pass through unchanged.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out + "\"";
}
// Depth first, each parent before its children. Objects that are not live are listed too, with
// shown=0.
void Walk(const SceneObject& o, std::vector<std::string>& out) {
    out.push_back(DescribeObject(o));
    for (const SceneObject* c : o.children()) Walk(*c, out);
}
}  // namespace

std::string DescribeObject(const SceneObject& obj) {
    std::string line = obj.Path() + " shown=" + (obj.IsLive() ? "1" : "0");
    if (!obj.tag.empty()) line += " tag=" + obj.tag;
    if (auto* t = obj.Get<Text>()) line += " text=" + Quote(t->text);
    if (auto* i = obj.Get<Image>()) {
        line += " sprite=" + (i->sprite ? i->sprite->assetName : std::string("none"));
        line += " fill=" + port::NumberText(i->fillAmount());
    }
    if (auto* s = obj.Get<SpriteRenderer>())
        line += " sprite=" + (s->sprite ? s->sprite->assetName : std::string("none"));
    if (auto* b = obj.Get<Button>()) {
        line += std::string(" button=") + (b->enabled() ? "on" : "off");
        if (b->look != ButtonLook::Plain) line += std::string(" look=") + LookName(b->look);
    }
    return line;
}

// The engine gets pointers to this object's members, so they must be declared before engine_. The
// store is held by reference and must outlive the driver.
HeadlessDriver::HeadlessDriver(PrefsStore& store, std::uint64_t seed, std::string settingsPath)
    : store_(store),
      random_(seed),
      settings_(std::move(settingsPath)),
      engine_(std::make_unique<Engine>(
          Services{&store_, &random_, &log_, &input_, &audio_, &browser_, &assets_, &settings_})) {
    audio_.SetClock(&engine_->time());
}

// The engine goes first, while the services it points to still exist.
HeadlessDriver::~HeadlessDriver() { engine_.reset(); }

void HeadlessDriver::Frame(float seconds) {
    if (!touchQueue_.empty()) {
        input_.SetTouches({touchQueue_.front()});
        touchQueue_.pop_front();
    } else {
        input_.ClearTouches();
    }
    engine_->Step(seconds);
    input_.ClearTouches();
}

// Two queue entries make one tap last two frames; two taps queued together take four.
void HeadlessDriver::QueueTouch(Vec2 screen) {
    touchQueue_.push_back(Touch{0, screen, TouchPhase::Began});
    touchQueue_.push_back(Touch{0, screen, TouchPhase::Ended});
}

// Acts on the button directly, without the touch queue or a frame. `why` may be null and is
// written only on failure.
bool HeadlessDriver::Press(std::string_view path, std::string* why) {
    SceneObject* obj = engine_->scene().FindPath(path);
    if (!obj) {
        if (why) *why = "no live object at " + std::string(path);
        return false;
    }
    auto* button = obj->Get<Button>();
    if (!button) {
        if (why) *why = std::string(path) + " has no button";
        return false;
    }
    if (!button->Press()) {
        if (why) *why = std::string(path) + " is disabled";
        return false;
    }
    return true;
}

bool HeadlessDriver::LoadScene(std::string_view nameOrIndex) {
    int index = 0;
    // A whole integer is taken as an index, anything else as a name: "2" is an index, "2x" a name.
    // "-1" parses as an index and is refused below.
    if (!port::ReadWhole(nameOrIndex, index)) index = engine_->SceneIndex(nameOrIndex);
    if (index < 0) return false;
    engine_->LoadScene(index);
    // Makes the change now instead of leaving it pending, so the check below sees its outcome.
    engine_->ApplyPendingSceneChange();
    return engine_->currentSceneIndex() == index;
}

// An empty path lists every tree from its root; a given path yields that one object without its
// children, or nothing if it is not found.
std::vector<std::string> HeadlessDriver::Dump(std::string_view path) const {
    std::vector<std::string> out;
    Scene& scene = engine_->scene();
    if (path.empty()) {
        for (const SceneObject* r : scene.roots()) Walk(*r, out);
    } else if (SceneObject* o = scene.FindPathAny(path)) {
        out.push_back(DescribeObject(*o));
    }
    return out;
}

std::vector<std::string> HeadlessDriver::Keys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : store_.Entries()) out.push_back(k + " " + v);
    return out;
}

int HeadlessDriver::Run(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err) {
    int status = 0;
    using K = ScriptCommand::Kind;
    for (const ScriptCommand& c : commands) {
        switch (c.kind) {
            case K::Frames:
                for (int i = 0; i < c.count; ++i) Frame(c.seconds);
                break;
            case K::Wait: {
                // Waiting goes by whole frames until the engine's clock gets there, so it can
                // overshoot: if each frame adds its full 1/60 s, 0.02 s takes two. The 1e-9 slack
                // keeps a rounding shortfall from costing an extra frame.
                double until = engine_->time().time + c.seconds;
                while (engine_->time().time + 1e-9 < until) Frame(1.0f / 60);
                break;
            }
            case K::Touch: QueueTouch({c.x, c.y}); break;
            case K::Press: {
                std::string why;
                if (!Press(c.argument, &why)) {
                    err << "line " << c.line << ": cannot press: " << why << "\n";
                    status = 1;
                }
                break;
            }
            case K::Scene:
                if (!LoadScene(c.argument)) {
                    err << "line " << c.line << ": no scene " << c.argument << "\n";
                    status = 1;
                }
                break;
            case K::Dump: {
                auto lines = Dump(c.argument);
                // An empty result is an error only when a path was asked for; a scene without
                // objects just prints nothing.
                if (lines.empty() && !c.argument.empty()) {
                    err << "line " << c.line << ": no object at " << c.argument << "\n";
                    status = 1;
                }
                for (auto& l : lines) out << l << "\n";
                break;
            }
            case K::Keys:
                for (auto& l : Keys()) out << l << "\n";
                break;
            case K::Sounds:
                // Reading does not clear the events, so a second such command prints the earlier
                // ones again.
                for (auto& e : audio_.events())
                    out << (e.kind == RecordingAudio::Event::Play ? "play " : "stop ") << e.clip << " frame=" << e.frame
                        << "\n";
                break;
            case K::Log:
                for (auto& l : log_.lines()) out << "log " << l << "\n";
                break;
            case K::Links:
                for (auto& l : browser_.opened()) out << "link " << l << "\n";
                break;
            case K::Quit: return status;
        }
    }
    return status;
}

}  // namespace regrow
