#pragma once
// Waiting routines: steps that run beside the frame hooks and resume after a
// number of seconds of game clock or after one frame. A routine is a callable
// that returns how long to wait before it is called again; it belongs to a
// component and is dropped when that component's object is destroyed.
#include <cstdint>
#include <functional>
#include <vector>

namespace roadside {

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
    void start(const Component* owner, Step step, double now);
    // Resumes every routine whose wait is over (called once per frame).
    void resume(double now);
    void cancelOwner(const Component* owner);
    void clear() { list_.clear(); }
    std::size_t size() const { return list_.size(); }

  private:
    struct Entry {
        const Component* owner;
        Step step;
        double wakeAt;
        std::uint64_t startedFrame;
        bool frameWait;
        bool dead = false;
    };
    void schedule(Entry e, Wait w, double now);

    std::vector<Entry> list_;
    std::uint64_t resumes_ = 0;
};

} // namespace roadside
