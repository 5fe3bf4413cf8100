// Runs frames of the bought-out scene inside measuredFrames() so that
// callgrind, told to collect only there, counts the game logic of those
// frames and nothing of the load (bench/frame-instructions runs it).
//   roadside_frame_instructions [DISPENSERS] [EXTRA_CARS] [FRAMES]
#include "BoughtOutScene.h"
#include "FrameCost.h"

#include <cstdio>
#include <cstdlib>

using namespace roadside;

extern "C" __attribute__((noinline)) void measuredFrames(Engine& e, int n) {
    for (int i = 0; i < n; ++i)
        e.frame(1.0f / 60.0f);
}

int main(int argc, char** argv) {
    const int dispensers = argc > 1 ? std::atoi(argv[1]) : 40;
    const int cars = argc > 2 ? std::atoi(argv[2]) : 0;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 120;
    bench::BoughtOutScene s(dispensers);
    if (!s.error.empty()) {
        std::fprintf(stderr, "frame-instructions: %s\n", s.error.c_str());
        return 2;
    }
    bench::addCars(s, cars);
    const int before = s.cars();
    measuredFrames(s.engine, frames);
    std::printf("dispensers %d cars %d frames %d\n", dispensers, before, frames);
    return 0;
}
