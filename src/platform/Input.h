#pragma once
// Pointer and touch input as the game sees it. The front end queues raw
// transitions as they arrive; beginFrame() latches them so a whole frame
// sees one consistent state (a tap inside one frame reads as both went-down
// and went-up). Positions are pixels with the origin at the bottom left.
#include "platform/Math.h"

#include <functional>
#include <vector>

namespace roadside {

class Input {
  public:
    struct Event {
        enum class Kind { Down, Up, Move } kind;
        Vec2 position;
    };

    // Front-end side.
    void queueDown(Vec2 p) { queue_.push_back({Event::Kind::Down, p}); }
    void queueUp(Vec2 p) { queue_.push_back({Event::Kind::Up, p}); }
    void queueMove(Vec2 p) { queue_.push_back({Event::Kind::Move, p}); }
    void setTouchCount(int n) { touchCount_ = n; }
    void setScreenSize(Vec2 s) { screen_ = s; }
    // Whether a pointer is over the game beyond a held button (a finger
    // touching; the headless pointer). The front ends never set it for a
    // mouse: a mouse, like a finger, is over the game only while pressed.
    void setPointerPresent(bool present) { present_ = present; }

    // A full-screen layer above the game (an advert on screen) may take the
    // pointer: events it returns true for never reach the game.
    std::function<bool(const Event&)> capture;

    // Frame loop side: latches the queue into this frame's state.
    void beginFrame();
    // This frame's transitions in arrival order (the pointer dispatcher
    // replays them so press, release and click keep their order).
    const std::vector<Event>& frameEvents() const { return frame_; }

    // Game side.
    bool buttonDown() const { return wentDown_; }
    bool button() const { return held_; }
    bool buttonUp() const { return wentUp_; }
    Vec2 position() const { return position_; }
    int touchCount() const { return touchCount_; }
    bool multiTouchEnabled = true;
    Vec2 screenSize() const { return screen_; }
    bool pointerPresent() const { return present_ || held_; }

  private:
    std::vector<Event> queue_;
    std::vector<Event> frame_;
    bool wentDown_ = false, held_ = false, wentUp_ = false, present_ = false;
    Vec2 position_;
    int touchCount_ = 0;
    Vec2 screen_{540, 960};
};

} // namespace roadside
