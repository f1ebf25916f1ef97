#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace regrow {

// Marks its object's subtree as screen-space UI, drawn over the world in
// logical pixels. Everything else is drawn through the live camera.
class Canvas final : public Cloneable<Canvas> {
public:
    int order = 0;
};

enum class TextAlign { Left, Center, Right };

// A text label. Rich-text colour tags ("<color=green>...</color>") stay in
// the text; the renderer interprets them.
class Text final : public Cloneable<Text> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 48;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // A rim around every glyph, so the label reads over any picture.
    Color outline{0, 0, 0, 0};
    int outlineWidth = 0;  // logical pixels; 0 draws none
    // Kept on one line and drawn smaller when wider than its box, rather
    // than wrapped onto what lies above and below it.
    bool shrinkToFit = false;
    // The box's edges kept clear of letters (a badge, a rounded rim).
    float insetLeft = 0, insetRight = 0;
    // The width the letters may take in a box of this width.
    float LetterWidth(float box) const {
        const float left = std::clamp(insetLeft, 0.0f, box);
        return box - left - std::clamp(insetRight, 0.0f, box - left);
    }
};

enum class FillMethod { Horizontal, Vertical, Radial };

// A picture on the UI. The fill amount is kept within 0..1.
class Image final : public Cloneable<Image> {
public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::Horizontal;
    bool filled = false;  // draws only the fill part
    // A screen picture shields what lies below it from a finger, unless it
    // is only a pointer or a decoration.
    bool catchesTouch = true;

    float fillAmount() const { return fill_; }
    void SetFillAmount(float f);
    // Sizes the object to its picture's own size.
    void SetNativeSize();

private:
    float fill_ = 1;
};

// A picture in the world.
class SpriteRenderer final : public Cloneable<SpriteRenderer> {
public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    int order = 0;
};

// Draws its object and everything under it at this order among the world's
// pictures (a sprite renderer's own order still counts for itself): what
// must read over its neighbours' pictures, whatever was made after it.
class SortingGroup final : public Cloneable<SortingGroup> {
public:
    int order = 0;
};

// How a buy button tells the player whether its price is within reach.
// Only the look changes: a press runs the same operations either way.
enum class ButtonLook { Plain, Affordable, Unaffordable };
const char* LookName(ButtonLook look);

// A button: while enabled, a press calls its bound operations with itself.
class Button final : public Cloneable<Button> {
public:
    using Operation = std::function<void(Button&)>;
    void Bind(Operation op) { operations_.push_back(std::move(op)); }
    template <class T>
    void Bind(T* target, void (T::*op)()) {
        Ref<T> ref(target);
        Bind([ref, op](Button&) {
            if (auto* t = ref.get()) (t->*op)();
        });
    }
    template <class T>
    void Bind(T* target, void (T::*op)(Button&)) {
        Ref<T> ref(target);
        Bind([ref, op](Button& b) {
            if (auto* t = ref.get()) (t->*op)(b);
        });
    }
    // Presses the button as a finger would: nothing while disabled or hidden.
    bool Press();
    bool pressedLook = false;               // drawn darker while held
    const Sprite* pressedSprite = nullptr;  // or this picture, when set
    ButtonLook look = ButtonLook::Plain;    // Unaffordable draws its pictures dimmed
    // Where a finger presses it besides its picture: a box of this size (the
    // object's own units) around its centre moved by touchOffset, so a small
    // control gets a fingertip's room and keeps its look. 0 by 0: none.
    Vec2 touchSize{0, 0};
    Vec2 touchOffset{0, 0};
    std::size_t operationCount() const { return operations_.size(); }

private:
    std::vector<Operation> operations_;
};

// Keeps the look of the button on its object in step with `affordable`,
// after every change of the frame (purchases, income, rewards) is done.
class AffordableLook : public Cloneable<AffordableLook> {
public:
    std::function<bool()> affordable;

protected:
    void OnLateFrame() override;
};

// A simple motion an animator state plays: scale, offset and opacity from
// start to end over its length.
struct Motion {
    float length = 0.25f;
    bool loop = false;
    bool pingPong = false;
    Vec2 scaleFrom{1, 1}, scaleTo{1, 1};
    Vec2 offsetFrom, offsetTo;
    float alphaFrom = 1, alphaTo = 1;
};

// An animator: bool parameters and named states. Playing the state that is
// already playing continues it.
class Animator final : public Cloneable<Animator> {
public:
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void Play(std::string_view state);
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }

    // Authored motions: a state, or a bool parameter that plays while true.
    std::map<std::string, Motion> states;
    std::map<std::string, Motion> whileTrue;

    // The pose now: what the renderer applies on top of the object's own.
    struct Pose {
        Vec2 scale{1, 1};
        Vec2 offset;
        float alpha = 1;
    };
    Pose pose() const;

protected:
    void OnFrame() override;

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> paramTime_;
    std::string state_;
    float stateTime_ = 0;
};

}  // namespace regrow
