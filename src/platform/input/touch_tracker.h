#pragma once
#include <deque>
#include <vector>

#include "platform/input/input.h"

namespace regrow {

// Turns pointer events (fingers, or the mouse as the first finger) into the
// touch list of each frame. Every phase change is seen by at least one
// frame: a press and release between two frames still gives a frame with the
// touch began and one with it ended.
class TouchTracker {
public:
    void Down(int pointer, Vec2 pos);
    void Move(int pointer, Vec2 pos);
    void Up(int pointer, Vec2 pos);
    void Cancel(int pointer);
    // The touches for the next frame, first finger first.
    std::vector<Touch> NextFrame();
    bool anyDown() const;

private:
    struct Finger {
        int pointer;
        int fingerId;
        Vec2 pos;
        std::deque<TouchPhase> pending;  // phases still to be shown
        bool down = true;
        bool movedSinceFrame = false;
        bool reported = false;
    };
    Finger* Find(int pointer);
    std::vector<Finger> fingers_;
    int nextId_ = 0;
};

}  // namespace regrow
