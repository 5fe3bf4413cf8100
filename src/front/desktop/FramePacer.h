#pragma once
// When the desktop game's next frame starts. With vsync the swap already
// waits for the screen and a frame is due once it returns; without it (a
// driver or X server that gives none, as Xvfb) the loop would draw back to
// back, so frames start no sooner than one period after the last, and the
// loop sleeps until then. A frame that comes within the slack of its start
// counts as on time and the schedule follows it: a swap that paces a little
// faster or slower than the period never builds up a sleep. A late frame
// starts at once and the schedule starts again from it, without a catch-up
// burst.
namespace roadside::desktop {

class FramePacer {
  public:
    static constexpr double kPeriod = 1.0 / 60.0;
    static constexpr double kSlack = 0.0005;

    explicit FramePacer(double period = kPeriod, double slack = kSlack) : period_(period), slack_(slack) {}

    // The time the next frame starts, given the time now, once the frame
    // before it is done (swapped, or stepped without drawing): now, or a
    // later time to sleep until. Times in seconds on one steady clock.
    double nextStart(double now);

  private:
    double period_, slack_;
    double last_ = 0;
    bool started_ = false;
};

} // namespace roadside::desktop
