// A world on a manual clock with the log captured, for tests that step frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace deadeye::test {

class TestWorld : public ::testing::Test {
protected:
    TestWorld();
    ~TestWorld() override;

    // Runs frames of dt seconds of real time until `seconds` have passed (at least one frame).
    void Step(double dt = 1.0 / 60.0, int frames = 1);
    void RunFor(double seconds, double dt = 1.0 / 60.0);
    // Log lines written since the test began.
    std::vector<std::string> LogLines() const { return Log::Captured(); }
    bool Logged(const std::string& fragment) const { return Log::Contains(fragment); }

    World world;
};

}  // namespace deadeye::test
