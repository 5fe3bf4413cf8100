#pragma once
// Game clock. The front end advances it once per frame; fixed steps run at
// kFixedRate per second of game clock. Time is kept in double internally so
// long sessions do not drift, and read as the 32-bit float the game uses.
namespace roadside {

class Clock {
  public:
    static constexpr double kFixedStep = 1.0 / 50.0;
    static constexpr int kMaxFixedStepsPerFrame = 5;

    float time() const { return static_cast<float>(time_); }
    float deltaTime() const { return delta_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    double preciseTime() const { return time_; }
    long long frameCount() const { return frames_; }

    // Advances the clock by one frame of dt seconds and returns how many
    // fixed steps are due in it (at most kMaxFixedStepsPerFrame; a long
    // stall drops the excess instead of catching up for seconds).
    int advance(float dt);

  private:
    double time_ = 0;
    float delta_ = 0;
    double fixedAccumulator_ = 0;
    long long frames_ = 0;
};

} // namespace roadside
