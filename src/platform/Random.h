#pragma once
// The game's one random generator, seedable so runs can be repeated.
#include <cstdint>
#include <random>

namespace roadside {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // Uniform float in [min(a,b), max(a,b)], both bounds included.
    float range(float a, float b);
    // Uniform integer in [a, b), upper bound excluded; a when b <= a.
    int range(int a, int b);

  private:
    std::mt19937_64 engine_;
};

} // namespace roadside
