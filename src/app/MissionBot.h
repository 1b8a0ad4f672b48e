// A bot that plays a mission like a person, through the touch-controls kit only: it raises
// the zoom slider, swipes the view towards a living target's head (soldiers that are already
// attacking first), releases "Fire1" when the crosshair is on it, and waits out the fire gate
// and the reload. It can be told to stand idle for a while after its first shot, so that the
// soldiers it alerted get their chance, and it waits while the player walks between firing
// positions. Friendly characters it never shoots. It looks at the scene
// (where characters stand, where the view points, what the rifle is doing) but never calls
// an operation of the game. Panels in its way (the objective, the double-reward offer) it
// answers with their buttons.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/BlastLook.h"
#include "app/bot/BotTactic.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

class ScriptedInputSource;
class Button;
class Collider;
class EnemyHealthManager;
class FPSController;
class FPSInputController;
class Transform;

class MissionBot {
public:
    // Whom the bot shoots: the mission's enemies, or (to lose on purpose) its civilians.
    enum class Targets { Enemies, Civilians };

    MissionBot(ScriptedInputSource& input, Targets targets = Targets::Enemies);
    ~MissionBot();

    // Looks at the scene and schedules this frame's input; call once before each frame.
    void Think();
    // True when Think would do nothing however long the world stands still: the mission is
    // over, no input of its own is playing and no panel waits for an answer.
    bool Resting() const;

    // Lines describing what the bot does (a shot, a new target), for transcripts.
    std::function<void(const std::string&)> onAction;
    // Seconds of game time the bot does nothing after its first shot.
    double idleSecondsAfterFirstShot = 0;
    int shotsFired() const { return shots_; }

private:
    // Presses the button of a panel that waits for the player: the objective's start button
    // once its story is typed, the double-reward offer's decline. True while such a panel is up.
    bool AnswerPanels();
    struct Panel {
        Button* button;  // null while the panel has nothing to press yet
        const char* what;
    };
    static std::optional<Panel> PanelUp();
    EnemyHealthManager* PickTarget(const Vector3& eye, const Vector3& forward) const;
    bool IsWanted(const EnemyHealthManager& character) const;
    bool Urgent(const EnemyHealthManager& character) const;
    // True while a mission tactic wants no aiming and no shot.
    bool Held() const;
    // The part a mission tactic wants struck before any character, or null.
    Collider* PreferredPart(const Vector3& eye, const Vector3& forward);
    // Strikes `part` once the crosshair ray meets it, else turns the view towards it.
    void ShootPart(Collider& part, FPSController& view, const Vector3& origin, const Vector3& forward);
    void Fire(const std::string& what);
    // Swipes a share of the remaining aim error towards `point`.
    void SwipeTowards(const Vector3& point, const FPSController& view, const Vector3& origin, const Vector3& forward);
    // An alerted soldier that fires at the player or charges him.
    static bool IsAttacking(const EnemyHealthManager& character);
    bool Idling();
    // True while the player's legs carry him to his next position.
    bool Walking();
    Vector3 AimPoint(const EnemyHealthManager& character) const;
    void Say(const std::string& line) const;

    ScriptedInputSource& input_;
    Targets targets_;
    BlastLook blasts_;  // before the tactics that share it, so it outlives them
    std::vector<std::unique_ptr<BotTactic>> tactics_;
    Ref<Collider> part_;  // the part aimed at last, to say so once
    Ref<FPSInputController> rifleInput_;
    Ref<EnemyHealthManager> target_;
    int waitFrames_ = 0;       // frames to let the last input take effect
    int stillFrames_ = 0;      // frames in which swiping did not turn the view
    bool swipedLastFrame_ = false;
    bool waitingForReload_ = false;
    Vector3 lastForward_{0.f};
    int shots_ = 0;
    bool walking_ = false;
    double idleUntil_ = -1;  // game time; negative once the idle spell is over or never set
};

}  // namespace deadeye
