// The world of a headless run: seeded, on its content folder, with the outside services its
// settings name and a calendar that follows the run's own clock.
#pragma once

#include <cstdint>
#include <string>

#include "app/RunCalendar.h"
#include "platform/core/World.h"

namespace deadeye {

class HeadlessWorld {
public:
    HeadlessWorld(std::uint64_t seed, const std::string& contentDir);

    World& world() { return world_; }
    // Called once a frame, after the world's step.
    void FollowClock() { calendar_.Follow(); }
    // Sound that goes nowhere and drawing that gathers nothing, for scenes with an interface.
    void UseSilentDevices();

private:
    // Seeds the game's random numbers before anything of the world is made.
    struct Seeded {
        explicit Seeded(std::uint64_t seed);
    } seeded_;
    World world_;
    RunCalendar calendar_;  // after the world, whose clock it follows
};

}  // namespace deadeye
