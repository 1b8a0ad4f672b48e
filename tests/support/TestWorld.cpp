// The manual-clock test world.
#include "support/TestWorld.h"

namespace deadeye::test {

// Silences stderr and captures the log for the life of the test, then undoes both.
TestWorld::TestWorld() {
    Log::SetStderrEnabled(false);
    Log::BeginCapture();
}

TestWorld::~TestWorld() {
    Log::EndCapture();
    Log::SetStderrEnabled(true);
}

void TestWorld::Step(double dt, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
}

void TestWorld::RunFor(double seconds, double dt) {
    // Rounds to the nearest frame: 1.9 s at 1/60 gives 114 frames.
    const int frames = std::max(1, static_cast<int>(seconds / dt + 0.5));
    Step(dt, frames);
}

}  // namespace deadeye::test
