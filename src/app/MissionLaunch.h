// Starting a mission outside the menus: the progress manager the menus would have left
// behind, with the chosen mode and mission, then the gameplay scene.
#pragma once

#include <string>
#include <vector>

namespace deadeye {

class World;

struct MissionChoice {
    int mode = 0;
    int mission = 0;  // mission index, from 0
};

// Creates the persistent progress manager when none exists (reading or creating the save
// file) and selects the mode and mission as the mission selection does. False with the
// errors when the designer records cannot be read.
bool SelectMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors);
// Selects the mission and loads "GamePlay" now.
bool LaunchMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors);

}  // namespace deadeye
