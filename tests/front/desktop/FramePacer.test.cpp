// The desktop frame limiter: sleeps to one frame per period without vsync,
// never sleeps behind a swap that paces, and never bursts after a late frame.
#include "front/desktop/FramePacer.h"

#include <gtest/gtest.h>

using roadside::desktop::FramePacer;

namespace {

constexpr double kMs = 0.001;

// Plays `frames` frames: each takes `work` seconds after it starts, then a
// swap that returns at the next multiple of `vblank` (0: returns at once),
// then the pacer's sleep, which wakes `lateness` after the time asked.
// Gives the start time of the last frame, and how many frames slept.
struct Played {
    double lastStart = 0;
    int slept = 0;
};

Played play(int frames, double work, double vblank, double lateness) {
    FramePacer pacer;
    Played r;
    double now = 0;
    for (int i = 0; i < frames; ++i) {
        r.lastStart = now;
        now += work;
        if (vblank > 0) now = (static_cast<long long>(now / vblank) + 1) * vblank;
        double start = pacer.nextStart(now);
        EXPECT_GE(start, now);
        if (start > now) {
            ++r.slept;
            now = start + lateness;
        }
    }
    return r;
}

} // namespace

TEST(FramePacer, SleepsToThePeriodWithoutVsyncAndNeverBehindASwapThatPaces) {
    struct Case {
        const char* what;
        double work, vblank, lateness;
        double lastStart; // of frame 601
        int slept;
    };
    // The first frame has no schedule yet: the second starts right after it,
    // and the schedule counts from there.
    const Case cases[] = {
        // No vsync: one period apart; the sleeps' lateness does not add up.
        {"fast frames, exact sleeps", 1 * kMs, 0, 0, 1 * kMs + 599 / 60.0, 600},
        {"fast frames, late sleeps", 1 * kMs, 0, 0.3 * kMs, 1.3 * kMs + 599 / 60.0, 600},
        {"frames that take most of the period", 15 * kMs, 0, 0.3 * kMs, 15.3 * kMs + 599 / 60.0, 600},
        // A 60.05 Hz and a 59.9 Hz screen: the swap paces, the pacer never sleeps.
        {"vsync slightly fast", 2 * kMs, 1 / 60.05, 0, 600 / 60.05, 0},
        {"vsync slightly slow", 2 * kMs, 1 / 59.9, 0, 600 / 59.9, 0},
        // Slower than the period: every frame starts at once.
        {"slow frames", 25 * kMs, 0, 0, 600 * 25 * kMs, 0},
    };
    for (const Case& c : cases) {
        Played r = play(601, c.work, c.vblank, c.lateness);
        EXPECT_NEAR(r.lastStart, c.lastStart, 1e-6) << c.what;
        EXPECT_EQ(r.slept, c.slept) << c.what;
    }
}

TEST(FramePacer, AFrameAfterALateOneWaitsAWholePeriodInsteadOfCatchingUp) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.nextStart(1.0), 1.0); // the first frame: at once
    EXPECT_DOUBLE_EQ(pacer.nextStart(1.001), 1.0 + 1 / 60.0);
    // That frame took 50 ms: the next starts at once, and the one after a
    // period later, not three frames back to back.
    double late = 1.0 + 1 / 60.0 + 0.050;
    EXPECT_DOUBLE_EQ(pacer.nextStart(late), late);
    EXPECT_DOUBLE_EQ(pacer.nextStart(late + 0.001), late + 1 / 60.0);
    // Done within the slack of its start: on time, the schedule follows it.
    EXPECT_DOUBLE_EQ(pacer.nextStart(late + 2 / 60.0 - 0.0004), late + 2 / 60.0 - 0.0004);
}
