/*
 * Keeps delayed calls and suspended routines until they are due, and owns the coroutine handles it
 * adopts. RunDue runs the due calls first and then the ready routines. While it runs, entries are
 * only marked as cancelled, because indexes into both lists are in use; Sweep removes them at the
 * end.
 */
#include "platform/loop/scheduler.h"

#include <algorithm>

namespace regrow {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& t : routines_)
        if (t.handle) t.handle.destroy();
    routines_.clear();
    calls_.clear();
}

void Scheduler::CallLater(Component* owner, std::function<void()> fn, double due) {
    calls_.push_back({owner, std::move(fn), due, 0, seq_++});
}

void Scheduler::CallRepeating(Component* owner, std::function<void()> fn, double due, double every) {
    // An interval of 0 would mean a single call, so zero or less becomes a millisecond.
    calls_.push_back({owner, std::move(fn), due, every > 0 ? every : 1e-3, seq_++});
}

// Reads the wait the routine stored in its promise and sets when to resume it; false means it has
// finished. WaitSeconds{3} at time 10 wakes at 13. A wakeFrame of 0 marks a wait by time, which
// frame + 1 can never be mistaken for.
bool Scheduler::Park(Task& t, double now, unsigned long long frame) {
    if (t.handle.done()) return false;
    auto& p = t.handle.promise();
    if (p.wait == Routine::promise_type::Wait::Seconds) {
        t.wakeTime = now + p.seconds;
        t.wakeFrame = 0;
    } else {
        t.wakeTime = -1;
        t.wakeFrame = frame + 1;
    }
    return true;
}

void Scheduler::Adopt(Component* owner, Routine routine, double now, unsigned long long frame) {
    // From here the handle is the scheduler's to destroy, since release() empties the Routine.
    Task t{owner, routine.release(), 0, 0};
    if (!Park(t, now, frame)) {
        t.handle.destroy();
        return;
    }
    routines_.push_back(t);
}

void Scheduler::RunDue(double now, unsigned long long frame) {
    running_ = true;
    // Calls in order of due time, then of scheduling; ones added while
    // running wait for the next frame.
    std::vector<std::size_t> due;
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i)
        if (calls_[i].due <= now) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    for (std::size_t i : due) {
        if (calls_[i].cancelled) continue;
        auto fn = calls_[i].fn;  // the call may add calls and move the vector
        // Moves past now before the call, so missed repeats merge into one: due 1.0, every 0.5 and
        // now 2.2 run once and leave 2.5.
        if (calls_[i].every > 0) {
            while (calls_[i].due <= now) calls_[i].due += calls_[i].every;
        } else {
            calls_[i].cancelled = true;
        }
        fn();
    }
    // Counted after the calls, so a routine they started with a zero-second wait can resume in
    // this same run.
    const std::size_t taskCount = routines_.size();
    for (std::size_t i = 0; i < taskCount; ++i) {
        if (routines_[i].cancelled) continue;
        bool ready = routines_[i].wakeFrame ? frame >= routines_[i].wakeFrame : routines_[i].wakeTime <= now;
        if (!ready) continue;
        // Resuming may adopt routines and move the vector, so the handle is copied and the entry
        // is looked up again by index.
        Routine::Handle h = routines_[i].handle;
        h.resume();
        if (routines_[i].cancelled) continue;  // its owner ended while it ran
        if (!Park(routines_[i], now, frame)) {
            routines_[i].cancelled = true;
        }
    }
    running_ = false;
    Sweep();
}

void Scheduler::Sweep() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](Task& t) {
                                       if (!t.cancelled) return false;
                                       // Task has no destructor, so erasing it alone would leak
                                       // the coroutine's frame.
                                       if (t.handle) t.handle.destroy();
                                       return true;
                                   }),
                    routines_.end());
}

void Scheduler::CancelOwner(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
    for (auto& t : routines_)
        if (t.owner == owner) t.cancelled = true;
    // The owner may be ending from inside its own routine, and a coroutine must not be destroyed
    // while it is executing.
    if (running_) return;  // RunDue sweeps at its end
    Sweep();
}

}  // namespace regrow
