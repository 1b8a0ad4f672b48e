// The countdown of a timed mission: counts down in game time (pause and slow motion stretch
// it), shows the seconds within the minute, and at zero either tells its listeners or fails
// the mission.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Text;

class TimerHandler : public Behaviour {
public:
    static inline Ref<TimerHandler> ins;  // the last created timer
    Ref<Text> timer;                      // the remaining seconds
    float totalTime = 60;                 // seconds of game time left
    Ref<GameObject> TimerBg;              // the label's background
    // Raised when the time runs out. A timer with listeners leaves the outcome to them (the
    // zombies mode offers more time or sends a boss); one without fails the mission.
    Event<> TimeCompleteEvent;

    void Awake() override;
    void Update() override;
    // The countdown runs only once started.
    bool AtRest() const override { return !startTime; }

    void StartTime(float time);
    void AddTime(float t);
    void StopTime();
    bool counting() const { return startTime; }

    // The label for s seconds left: s modulo 60 to the nearest whole second (halves to the
    // even neighbour), a full minute shown as 0.
    static std::string Label(float seconds);

    static void Reflect(Reflector<TimerHandler>& r);

private:
    void RunOut();
    void TimeEnd();

    bool startTime = false;
};

}  // namespace deadeye
