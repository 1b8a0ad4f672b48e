// Starting a mission outside the menus: the progress manager the menus would have left
// behind, with the chosen mode and mission, then the gameplay scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace deadeye {

class World;

struct MissionChoice {
    int mode = 0;
    int mission = 0;  // mission index, from 0
};

enum class LaunchStatus {
    Started,
    Unavailable,  // the mission is not in the mission list or has no layout to play
    Failed,       // the designer records or the gameplay scene could not be read
};

// The number of missions in the designer records' mission list; nothing (with the errors)
// when the records cannot be read.
std::optional<int> MissionListLength(World& world, std::vector<std::string>& errors);
// Creates the persistent progress manager when none exists (reading or creating the save
// file) and selects the mode and mission as the mission selection does. Refuses a mission
// index outside the designer records' mission list, and fails with the errors when those
// records cannot be read.
LaunchStatus SelectMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors);
// Selects the mission and loads "GamePlay" now; refuses a mission the scene has no layout for.
LaunchStatus LaunchMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors);

}  // namespace deadeye
