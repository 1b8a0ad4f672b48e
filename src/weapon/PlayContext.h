// The mode and mission being played, as the weapon components read them: from the mission
// controller and the progress manager when they exist, with the defaults of a bare rig
// (mode 0, the static test mission index) otherwise.
#pragma once

namespace deadeye {

class PlayContext {
public:
    // The mode number the progress manager holds (0 when there is none).
    static int SelectedMode();
    // The mode number the mission controller plays (the progress manager's when there is none).
    static int ModeNo();
    // The mission index the mission controller plays.
    static int MissionIndex();
};

}  // namespace deadeye
