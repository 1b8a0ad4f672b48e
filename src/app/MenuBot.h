// A bot that starts the game as a new player would and walks through whatever screens the
// game shows: it accepts the consent, closes full-screen ads, picks the campaign and the
// newest unlocked mission, lets the mission bot play each mission, takes Next on the result
// panel and on the upgrade offers that follow some missions, asks the rating request for
// later, and stops once it has won the missions it was asked for. Like the mission bot it
// acts only through input (clicks on the buttons a player would press, the ad's close
// control); it reads the scene to know which screen is up.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MissionBot.h"

namespace deadeye {

class ScriptedInputSource;

class MenuBot {
public:
    MenuBot(ScriptedInputSource& input, int missionsToWin);
    ~MenuBot();

    // Looks at the screen and schedules this frame's input; call once before each frame.
    void Think();

    bool done() const { return won_ >= missionsToWin_; }
    int missionsWon() const { return won_; }
    int missionsLost() const { return lost_; }
    // The screen the bot last saw, as the transcript names it.
    const std::string& screen() const { return screen_; }

    // Lines for transcripts: each screen passed, each click, and the mission bot's lines.
    std::function<void(const std::string&)> onAction;

private:
    struct Sight;
    Sight Look() const;
    void Say(const std::string& line) const;
    // Clicks the active button at the scene path; false when it is not showing.
    bool Click(const std::string& path);

    ScriptedInputSource& input_;
    int missionsToWin_;
    int won_ = 0, lost_ = 0;
    std::string screen_;
    int settleFrames_ = 0;  // frames to let the last click take effect
    std::unique_ptr<MissionBot> missionBot_;
};

}  // namespace deadeye
