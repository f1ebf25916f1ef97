#pragma once
#include <vector>

#include "platform/core/math.h"

namespace regrow {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // logical pixels from the bottom-left corner
    TouchPhase phase = TouchPhase::Began;
};

// Touches of the current frame and the logical screen. Drivers fill it
// before each frame.
class Input {
public:
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void ClearTouches() { touches_.clear(); }
    const std::vector<Touch>& touches() const { return touches_; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

private:
    std::vector<Touch> touches_;
    int width_ = kScreenWidth;
    int height_ = kScreenHeight;
};

}  // namespace regrow
