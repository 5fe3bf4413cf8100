#pragma once
// Waiting routines: steps that run beside the frame hooks and resume after a
// number of seconds of game clock or after one frame. A routine is a callable
// that returns how long to wait before it is called again; it belongs to a
// component and is dropped when that component's object is destroyed.
//
// A wait always ends in a later frame than the one it began in: one frame
// resumes in the next frame, s seconds in the first frame whose clock is at
// least s past the moment the wait began. Frames are counted by the clock,
// so a routine started between frames waits for the next one.
#include <cstdint>
#include <functional>
#include <vector>

namespace roadside {

class Clock;
class Component;

struct Wait {
    enum class Kind { Done, Frame, Seconds } kind = Kind::Done;
    float seconds = 0;
    static Wait done() { return {Kind::Done, 0}; }
    static Wait frame() { return {Kind::Frame, 0}; }
    static Wait forSeconds(float s) { return {Kind::Seconds, s}; }
};

class Routines {
  public:
    using Step = std::function<Wait()>;

    // Runs the first step at once, as a started routine does, then keeps it
    // while it asks to wait.
    void start(const Component* owner, Step step, const Clock& clock);
    // Resumes every routine whose wait is over (called once per frame).
    void resume(const Clock& clock);
    void cancelOwner(const Component* owner);
    void clear() { list_.clear(); }
    std::size_t size() const { return list_.size(); }

  private:
    struct Entry {
        const Component* owner;
        Step step;
        double wakeAt;
        long long waitedFrom; // the frame the wait began in
    };
    void schedule(Entry e, Wait w, const Clock& clock);

    std::vector<Entry> list_;
    std::vector<Entry> spare_; // resume()'s other list, kept for its capacity
};

} // namespace roadside
