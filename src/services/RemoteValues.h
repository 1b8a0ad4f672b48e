// The remote tuning values the start-up flow reads, with their defaults in force until a
// fetch has been activated.
#pragma once

namespace deadeye {

class RemoteValues {
public:
    // Whether a new player goes straight to the first mission ("MainMenuByPassToggle",
    // true by default).
    static bool ByPassToggle();
};

}  // namespace deadeye
