#pragma once
#include <array>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class CashSystem;
class EndGame;
class EnvironmentChanger;
class Inventory;
class PlantGrow;
class ShopEvents;
class ScreenManager;
class TapEvents;
}  // namespace regrow

namespace regrow::content {

// Presentation only: a new game's first minutes, one step at a time. Each
// step says what to do next on the screen where it is done, and is over once
// the player has done it, never to show again (the steps followed are kept
// in the player's settings; NEW GAME starts them again). It reads the game
// and writes nothing of it: no touch is taken, no rule is changed, and a
// game already past a step (a continued one) skips it.
class FirstRunGuide : public Component {
public:
    enum class Step { Tap, Upgrade, Seed, Plant, Grow, Bar, Count };

    Ref<CashSystem> cash;
    Ref<TapEvents> taps;
    Ref<Inventory> bag;
    Ref<ShopEvents> shop;
    Ref<ScreenManager> screen;
    Ref<EnvironmentChanger> environment;
    Ref<EndGame> end;
    std::vector<Ref<PlantGrow>> trees;  // by slot
    std::vector<ObjectRef> planted;     // each slot's tree object, shown once planted
    ObjectRef palette;                  // the seed palette, open while a seed is chosen
    ObjectRef yieldTo;                  // a more urgent message: while it shows, the guide waits

    Ref<Text> words;
    ObjectRef pointer;
    // Where the words stand on each screen (Tap, Environment, Productive).
    std::array<Vec2, 3> wordsAt{};
    // What the pointer points at, by step, on the screen where it is done;
    // below zero: nothing.
    Vec2 pileAt{-1, -1}, rightArrowAt{-1, -1}, freeSlotAt{-1, -1};
    float pointerAbove = 170;  // clear of a button at the bottom of its bob

    Step step() const { return step_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    bool Done(Step s) const;
    void Begin(Step s);
    void Show(const char* text, Vec2 pointAt);
    void Hide();

    Step step_ = Step::Tap;
    int tapsAtBegin_ = 0;
};

}  // namespace regrow::content
