// The game played headless from its first scene by the menu-walking bot, on a manual clock,
// with a transcript naming each screen it passes; it ends once the bot has won the missions
// asked for.
#pragma once

#include <cstdint>
#include <string>

namespace deadeye {

struct MenuRunOptions {
    std::string scene = "Startup";
    int missions = 1;             // missions to win
    std::uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;
    double maxSecondsPerMission = 300;  // of the manual clock, for the menus and one mission
    bool realtime = false;        // pace frames at wall-clock speed
    std::string contentDir;       // empty: the default content folder
};

struct MenuRunResult {
    int won = 0, lost = 0;
    bool interrupted = false;
    bool loaded = true;  // the first scene could be loaded
    // 0 every mission asked for was won, 2 the scene cannot be loaded, 1 otherwise.
    int exitStatus(int asked) const;
};

MenuRunResult RunMenus(const MenuRunOptions& options);

}  // namespace deadeye
