/*
 * Queues pointer events per finger and hands them out one phase a frame. Down, Move, Up and Cancel
 * only update the finger list; NextFrame reads it, takes at most one phase from each finger and
 * drops those whose end was shown. It must therefore be called once per frame.
 */
#include "platform/input/touch_tracker.h"

#include <algorithm>

namespace regrow {

TouchTracker::Finger* TouchTracker::Find(int pointer) {
    // A released finger may still be listed until its end is shown; skipping it lets the same
    // pointer be pressed again meanwhile.
    for (auto& f : fingers_)
        if (f.pointer == pointer && f.down) return &f;
    return nullptr;
}

bool TouchTracker::anyDown() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; });
}

void TouchTracker::Down(int pointer, Vec2 pos) {
    if (Find(pointer)) return;  // already down: a repeated event
    Finger f{pointer, nextId_++, pos, {TouchPhase::Began}};
    fingers_.push_back(f);
}

void TouchTracker::Move(int pointer, Vec2 pos) {
    if (Finger* f = Find(pointer)) {
        f->pos = pos;
        f->movedSinceFrame = true;
    }
}

void TouchTracker::Up(int pointer, Vec2 pos) {
    if (Finger* f = Find(pointer)) {
        f->pos = pos;
        f->down = false;
        f->pending.push_back(TouchPhase::Ended);
    }
}

void TouchTracker::Cancel(int pointer) {
    if (Finger* f = Find(pointer)) {
        f->down = false;
        f->pending.push_back(TouchPhase::Canceled);
    }
}

// Down, Up, Down of one pointer between two frames gives Began, Ended, then Began with a new
// fingerId, over three frames.
std::vector<Touch> TouchTracker::NextFrame() {
    std::vector<Touch> out;
    std::vector<int> pointersThisFrame;
    for (auto& f : fingers_) {
        // A second press of the same pointer waits until the first has ended.
        if (std::find(pointersThisFrame.begin(), pointersThisFrame.end(), f.pointer) != pointersThisFrame.end())
            continue;
        pointersThisFrame.push_back(f.pointer);
        TouchPhase phase;
        if (!f.pending.empty()) {
            phase = f.pending.front();
            f.pending.pop_front();
        } else {
            phase = f.movedSinceFrame ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Cleared even when a queued phase was shown, so a move made before Began appears only
        // changes that touch's position.
        f.movedSinceFrame = false;
        f.reported = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
        out.push_back(Touch{f.fingerId, f.pos, phase});
    }
    // A finger whose end has been shown leaves the list.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return f.reported && f.pending.empty(); }),
                   fingers_.end());
    return out;
}

}  // namespace regrow
