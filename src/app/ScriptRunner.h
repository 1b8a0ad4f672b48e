// Plays an input script into a world through the scripted input source, frame by frame, so
// that the same script drives the headless run and the window.
//
// Input lines (click, swipe, slider, fire, pointer, wheel, screen) schedule input for the
// coming frame; lines in a row share that frame. Frames pass on `frame`, `wait`,
// `until-active` and `bot`. A line that looks at the scene (click, slider, until-active,
// expect-active, expect-pref, bot) first lets the scene start and the input scheduled
// before it play, so that `click A` then `click B` reaches what A opened.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/InputScript.h"

namespace deadeye {

class MissionBot;
class ScriptedInputSource;

class ScriptRunner {
public:
    enum class Progress { Running, Finished, Failed };
    // How long until-active waits when its line gives no limit.
    static constexpr double kDefaultUntilSeconds = 10;

    ScriptRunner(InputScript script, ScriptedInputSource& input);
    ~ScriptRunner();

    // Does what the script says up to the next frame it needs; call before every frame of
    // the current world. Finished once every line is done and its input played; Failed at
    // the first line that cannot be done.
    Progress Advance();
    // The length a `frame SECONDS` line gives the coming frame, for a front end on a manual clock.
    std::optional<double> frameTime() const { return frameTime_; }
    // For a front end that stopped calling Advance: Finished when the script was, otherwise
    // Failed, a line left undone failing as the game quit before it was done.
    Progress End();
    // "FILE:LINE: reason" after a failure.
    const std::string& failure() const { return failure_; }
    const InputScript& script() const { return script_; }

private:
    enum class Step { Done, NeedsFrame, Failed };
    Step Perform(const InputScriptCommand& command);
    Step Fail(const InputScriptCommand& command, const std::string& reason);
    Step Click(const InputScriptCommand& command);
    Step MoveSlider(const InputScriptCommand& command);
    Step WaitUntilActive(const InputScriptCommand& command, bool starting);
    Step ExpectPreference(const InputScriptCommand& command);
    Step PlayMission(const InputScriptCommand& command, bool starting);
    // Seconds on the world's clock.
    static double Now();

    InputScript script_;
    ScriptedInputSource& input_;
    std::size_t next_ = 0;
    bool begun_ = false;        // the current line has started and waits for frames
    double deadline_ = 0;       // of a wait, an until-active or the bot, on the world's clock
    bool framesPassed_ = false;  // the scene has started
    bool finished_ = false;
    std::optional<double> frameTime_;
    std::unique_ptr<MissionBot> bot_;
    std::string failure_;
};

}  // namespace deadeye
