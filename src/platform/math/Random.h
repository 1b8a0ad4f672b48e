// The shared seedable random generator every gameplay roll draws from.
#pragma once

#include <cstdint>
#include <random>

namespace deadeye {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // A whole number in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    static float value();  // [0, 1]

private:
    static std::mt19937_64& Engine();
};

}  // namespace deadeye
