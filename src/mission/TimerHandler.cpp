// The mission countdown.
#include "mission/TimerHandler.h"

#include <algorithm>
#include <cmath>

#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/core/Time.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Takes the frame's delta off totalTime while startTime is set, and rewrites the label as it goes.
// StartTime arms the countdown, AddTime changes what is left without arming it, and StopTime
// freezes it with the remainder kept. At zero the timer disarms itself, then either invokes its
// event or goes on to TimeEnd.
void TimerHandler::Reflect(Reflector<TimerHandler>& r) {
    r.base<Behaviour>();
    r.field("timer", &TimerHandler::timer).field("totalTime", &TimerHandler::totalTime);
    r.field("TimerBg", &TimerHandler::TimerBg);
    r.method("StartTime", &TimerHandler::StartTime).method("AddTime", &TimerHandler::AddTime);
    r.method("StopTime", &TimerHandler::StopTime);
}
DEADEYE_REGISTER(TimerHandler)

std::string TimerHandler::Label(float seconds) {
    // nearbyint rounds halves to even under the default rounding mode.
    const int shown = static_cast<int>(std::nearbyint(std::fmod(std::max(seconds, 0.f), 60.f)));
    // 125 seconds show as 5, since whole minutes are dropped; 59.7 rounds up to 60 and shows as 0.
    return std::to_string(shown == 60 ? 0 : shown);
}

void TimerHandler::Awake() {
    SetShown(timer, false);
    SetShown(TimerBg, false);
    ins = Ref<TimerHandler>(this);
}

void TimerHandler::StartTime(float time) {
    totalTime = time;
    startTime = true;
}

void TimerHandler::AddTime(float t) { totalTime += t; }

void TimerHandler::StopTime() { startTime = false; }

void TimerHandler::Update() {
    if (!startTime) return;
    totalTime -= Time::deltaTime;
    if (totalTime <= 0) {
        // Disarmed before RunOut, so that a listener calling StartTime keeps its new countdown;
        // AddTime alone would not resume it.
        startTime = false;
        totalTime = 0;
        if (timer) timer->text = Label(0);
        RunOut();
        return;
    }
    if (timer) timer->text = Label(totalTime);
    SetShown(timer, true);
    SetShown(TimerBg, true);
}

void TimerHandler::RunOut() {
    if (TimeCompleteEvent.listenerCount() > 0) {
        TimeCompleteEvent.Invoke();
        return;
    }
    TimeEnd();
}

void TimerHandler::TimeEnd() {
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    // A completed level cannot be failed by the clock, and game time is left running.
    if (hud && hud->isLevelComplete) return;
    if (hud) {
        SetShown(hud->gpPanel, false);
        hud->isLevelfail = true;
    }
    Time::timeScale = 0;
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
}

}  // namespace deadeye
