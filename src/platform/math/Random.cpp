// The shared seedable random generator.
#include "platform/math/Random.h"

namespace deadeye {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed);
    return engine;
}

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // 2^24 evenly spaced steps from min to max, both included.
    std::uniform_int_distribution<std::uint32_t> distribution(0, 1u << 24);
    float t = static_cast<float>(distribution(Engine())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float Random::value() { return Range(0.f, 1.f); }

}  // namespace deadeye
