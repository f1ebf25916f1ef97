#pragma once
#include <functional>
#include <vector>

#include "platform/loop/routine.h"

namespace regrow {

class Component;

// Delayed calls, repeating calls and timed routines. Each belongs to a
// component and ends with it.
class Scheduler {
public:
    ~Scheduler();
    void CallLater(Component* owner, std::function<void()> fn, double due);
    void CallRepeating(Component* owner, std::function<void()> fn, double due, double every);
    // Adopts a routine that has run up to its first wait.
    void Adopt(Component* owner, Routine routine, double now, unsigned long long frame);
    // Runs what is due at `now` on frame `frame`.
    void RunDue(double now, unsigned long long frame);
    void CancelOwner(const Component* owner);
    void Clear();
    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t pendingRoutines() const { return routines_.size(); }

private:
    struct Call {
        Component* owner;
        std::function<void()> fn;
        double due;
        double every;  // 0: once
        unsigned long long seq;
        bool cancelled = false;
    };
    struct Task {
        Component* owner;
        Routine::Handle handle;
        double wakeTime;
        unsigned long long wakeFrame;
        bool cancelled = false;
    };
    bool Park(Task& t, double now, unsigned long long frame);
    void Sweep();  // drops what was cancelled

    std::vector<Call> calls_;
    std::vector<Task> routines_;
    unsigned long long seq_ = 0;
    bool running_ = false;
};

}  // namespace regrow
