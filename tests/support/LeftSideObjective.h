// Tests that play a mission through its own operations: the left-side objective panel holds
// the mission frozen until its start button is pressed, as a player would.
#pragma once

namespace deadeye::test {

// Presses the left-side panel's start when that panel is up; false when it is not.
bool StartFromLeftSideObjective();

}  // namespace deadeye::test
