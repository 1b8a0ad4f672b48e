// The bot's aim-and-fire loop.
#include "app/MissionBot.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/bot/BotTactics.h"
#include "enemies/AttackPlayerScript.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/PlayerMovement.h"

namespace deadeye {

namespace {

// Think raises the slider only while it is below three quarters of this, so 30 or more already
// counts as zoomed.
constexpr float kZoomSlider = 40;        // slider value the bot zooms to ("3X")
// Below 1 so the view closes in without overshooting: an error of 10 degrees leaves about 4 after
// one swipe, then 1.6, as long as the axis limit does not cut the swipe short.
constexpr float kAimGain = 0.6f;         // share of the aim error corrected per frame
constexpr float kMaxAxisPerFrame = 3;    // swipe limit per frame, in axis units
constexpr int kFramesToSettle = 2;       // after a zoom or a shot
constexpr int kStillFramesForBodyShot = 20;  // the view cannot be turned: take the body
constexpr float kRayLength = 2000;

bool Showing(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// The button of that name under a panel.
Button* ButtonNamed(GameObject& panel, const std::string& name) {
    // Searches the whole subtree of the panel and takes the first match; the caller gets null when
    // there is none.
    for (Button* button : panel.GetComponentsInChildren<Button>())
        if (button->gameObject()->name() == name) return button;
    return nullptr;
}

// Degrees about the vertical axis: 0 along +z, 90 along +x, with results from -180 to 180.
float Heading(const Vector3& direction) { return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg; }
// Expects a unit vector. Rounding can leave y slightly beyond 1, where asin would give NaN and
// spoil the swipe, hence the clamp.
float Elevation(const Vector3& direction) { return std::asin(Mathf::Clamp(direction.y, -1.f, 1.f)) * Mathf::Rad2Deg; }

}  // namespace

MissionBot::MissionBot(ScriptedInputSource& input, Targets targets)
    : input_(input), targets_(targets), tactics_(MakeBotTactics(blasts_)) {}

MissionBot::~MissionBot() = default;

void MissionBot::Say(const std::string& line) const {
    if (onAction) onAction(line);
}

// Decides both who may be picked and whether the present target is kept. In enemy mode one
// tactic's refusal is enough to rule a character out, and with no tactics nobody is ruled out. A
// character that is neither LOCAL nor ENEMEY is wanted in neither mode.
bool MissionBot::IsWanted(const EnemyHealthManager& character) const {
    if (character.m_Health <= 0 || !character.gameObject()->activeInHierarchy()) return false;
    const bool civilian = character.civilianType == CivilianType::LOCAL;
    if (targets_ == Targets::Civilians) return civilian;
    if (character.civilianType != CivilianType::ENEMEY) return false;
    return std::all_of(tactics_.begin(), tactics_.end(),
                       [&](const std::unique_ptr<BotTactic>& tactic) { return tactic->MayShoot(character); });
}

// A single tactic's word is enough here, unlike MayShoot, where all must agree. Tactics have no
// say in whom the bot hurries to when it is after civilians.
bool MissionBot::Urgent(const EnemyHealthManager& character) const {
    return targets_ == Targets::Enemies &&
           std::any_of(tactics_.begin(), tactics_.end(),
                       [&](const std::unique_ptr<BotTactic>& tactic) { return tactic->Urgent(character); });
}

bool MissionBot::Held() const {
    return std::any_of(tactics_.begin(), tactics_.end(),
                       [](const std::unique_ptr<BotTactic>& tactic) { return tactic->Hold(); });
}

// The tactics are asked in list order and the first part offered wins, so an earlier tactic takes
// precedence over a later one.
Collider* MissionBot::PreferredPart(const Vector3& eye, const Vector3& forward) {
    if (targets_ != Targets::Enemies) return nullptr;
    for (const std::unique_ptr<BotTactic>& tactic : tactics_)
        if (Collider* part = tactic->PreferredPart(eye, forward)) return part;
    return nullptr;
}

// Being alerted is not enough: the soldier must also be shooting or be a knife man. A character
// without the script never counts as attacking.
bool MissionBot::IsAttacking(const EnemyHealthManager& character) {
    const auto* soldier = character.GetComponent<AttackPlayerScript>();
    return soldier != nullptr && soldier->alreadyInAction && !soldier->dead && (soldier->shoot || soldier->KnifeMan);
}

// The head for people with one; a civilian is shot where its own collider is.
Vector3 MissionBot::AimPoint(const EnemyHealthManager& character) const {
    if (targets_ == Targets::Civilians)
        if (auto* own = character.GetComponent<Collider>()) return own->bounds().center;
    for (Collider* collider : character.GetComponentsInChildren<Collider>())
        if (collider->CompareTag("Head")) return collider->bounds().center;
    // With no collider tagged "Head", aim 1.3 units above the character's origin instead of at the
    // origin itself.
    return character.transform()->position() + Vector3{0.f, 1.3f, 0.f};
}

// The wanted character nearest the crosshair: those a mission tactic calls urgent first,
// then attackers, then the rest.
EnemyHealthManager* MissionBot::PickTarget(const Vector3& eye, const Vector3& forward) const {
    EnemyHealthManager* best = nullptr;
    // Starts below the lowest rank, 0, so the first wanted character is taken whatever its angle.
    int bestRank = -1;
    float bestAngle = std::numeric_limits<float>::max();
    for (EnemyHealthManager* character : FindObjectsOfType<EnemyHealthManager>()) {
        if (!IsWanted(*character)) continue;
        // Urgent counts 2 and attacking 1, so the ranks run from 0 to 3. The angle only decides
        // between equals: an urgent character 40 degrees away beats an attacker 5 degrees away.
        const int rank = (Urgent(*character) ? 2 : 0) + (targets_ == Targets::Enemies && IsAttacking(*character) ? 1 : 0);
        const float angle = Vec3::Angle(forward, AimPoint(*character) - eye);
        if (rank > bestRank || (rank == bestRank && angle < bestAngle)) {
            bestRank = rank;
            bestAngle = angle;
            best = character;
        }
    }
    return best;
}

// The objective's panels are looked at before the double-reward offer, so they are answered first
// if both show. A panel whose button is hidden still comes back, with a null button, because it
// blocks play all the same.
std::optional<MissionBot::Panel> MissionBot::PanelUp() {
    const auto buttonOf = [](const Ref<GameObject>& object) {
        return Showing(object) ? object->GetComponent<Button>() : nullptr;
    };
    if (GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance()) {
        if (Showing(objective->parent)) return Panel{buttonOf(objective->startButton), "start"};
        if (Showing(objective->leftSidePanel)) return Panel{buttonOf(objective->leftPanelStartButton), "start"};
    }
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    if (hud && Showing(hud->doublerewardpanel))
        return Panel{ButtonNamed(*hud->doublerewardpanel, "Skip"), "skip on the double-reward offer"};
    return std::nullopt;
}

// Returns true even when nothing could be pressed, which keeps Think from aiming or shooting
// behind a panel that has no usable button yet.
bool MissionBot::AnswerPanels() {
    const std::optional<Panel> panel = PanelUp();
    if (!panel) return false;
    if (panel->button && panel->button->gameObject()->activeInHierarchy()) {
        input_.Click(*panel->button);
        Say(std::string("presses ") + panel->what);
    }
    return true;
}

// Without a game manager the answer is false, so a scene that has none is not taken for a finished
// mission.
bool MissionBot::Resting() const {
    const GameManager* game = GameManager::Instance();
    return input_.idle() && !PanelUp() && game && game->isCompleted;
}

// The player rig is carried along a leg: the view is not his to aim until he arrives.
bool MissionBot::Walking() {
    const PlayerMovement* legs = FindObjectOfType<PlayerMovement>();
    const bool walking = legs && legs->Player && legs->Player->enabled() && legs->Player->isMoving();
    // Spoken only on the change from standing to walking; walking_ remembers the last answer so
    // the line does not repeat in each frame of the leg.
    if (walking && !walking_) Say("waits while the player walks");
    walking_ = walking;
    return walking;
}

bool MissionBot::Idling() {
    if (idleUntil_ < 0) return false;
    if (Time::time < idleUntil_) return true;
    // Back to the negative mark, so the end of the spell is announced once and later calls return
    // at the first test.
    idleUntil_ = -1;
    Say("stops idling");
    return false;
}

void MissionBot::Think() {
    // The looks are renewed before any early return, and the shared blast look before the tactics
    // that use it, so no tactic answers from an earlier frame.
    blasts_.NewLook();
    for (const std::unique_ptr<BotTactic>& tactic : tactics_) tactic->NewLook();
    // A click is played over the next frames; the panel it answers goes with it.
    if (!input_.idle() || AnswerPanels()) return;
    GameManager* game = GameManager::Instance();
    FPSController* view = FPSController::instance.get();
    // The scene is searched only while the reference is empty; afterwards the found controller is
    // reused.
    if (!rifleInput_) rifleInput_ = FindObjectOfType<FPSInputController>();
    FPSInputController* rifleInput = rifleInput_.get();
    if (!game || !view || !rifleInput || !view->FPSCamera) return;
    // Nothing to do before play, after the end, or while the bullet camera slows time.
    if (!game->gameStarted || game->isCompleted || Time::timeScale < 0.99f || !input_.idle() || Idling() || Walking() ||
        Held())
        return;
    // Counted down only once the checks above let play go on, so frames spent on a panel, a walk
    // or slowed time do not use up the wait.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (rifleInput->isFiringBullet || rifleInput->isReloading) {
        if (!waitingForReload_) Say("waits for the reload");
        waitingForReload_ = true;
        return;
    }
    waitingForReload_ = false;

    Slider* zoom = rifleInput->slider.get();
    if (zoom && zoom->gameObject()->activeInHierarchy() && zoom->value() < kZoomSlider * 0.75f) {
        input_.SetSlider(*zoom, kZoomSlider);
        Say("raises the zoom slider");
        waitFrames_ = kFramesToSettle;
        return;
    }

    Transform* eye = view->FPSCamera->transform();
    const Vector3 origin = eye->position();
    const Vector3 forward = eye->forward();
    // A part takes precedence over characters: while a tactic offers one, target_ is neither aimed
    // at nor replaced.
    if (Collider* part = PreferredPart(origin, forward)) {
        ShootPart(*part, *view, origin, forward);
        return;
    }
    // Forgotten once no part is wanted, so the same part is announced again if a tactic asks for
    // it later.
    part_.reset();
    if (target_ && IsWanted(*target_) && targets_ == Targets::Enemies && !IsAttacking(*target_) && !Urgent(*target_)) {
        // A soldier that has started attacking (or one a tactic calls urgent) is dealt with first.
        EnemyHealthManager* first = PickTarget(origin, forward);
        // Dropping the target makes the block below pick again, and nothing has changed since, so
        // it lands on this same character. In other cases the old target stays, which keeps the
        // view from swinging between two equally ranked soldiers.
        if (first && (IsAttacking(*first) || Urgent(*first))) target_.reset();
    }
    if (!target_ || !IsWanted(*target_)) {
        target_ = PickTarget(origin, forward);
        if (!target_) return;
        Say("aims at " + target_->gameObject()->name());
        stillFrames_ = 0;
    }

    RaycastHit hit;
    EnemyHealthManager* struck = nullptr;
    bool headHit = false;
    // The ray reports the first collider in its way, so a wall before the target leaves struck
    // null and no shot follows. The hit collider may be a limb or a head, hence the search through
    // its parents.
    if (Physics::Raycast(origin, forward, hit, kRayLength)) {
        struck = hit.collider->GetComponentInParent<EnemyHealthManager>();
        headHit = hit.collider->CompareTag("Head");
    }
    const bool turned = Vec3::Angle(forward, lastForward_) > 0.001f;
    lastForward_ = forward;
    // Counts looks in a row without a turn of the view. After 20 of them a body hit is accepted,
    // as the head may lie where the view cannot be brought.
    stillFrames_ = turned ? 0 : stillFrames_ + 1;

    // target_ is not null here, so a ray that struck no character cannot pass for a hit on it.
    // Enemies need a head hit or a view that has stopped turning; for civilians any collider will
    // do.
    const bool onTarget = struck == target_.get() &&
                          (targets_ == Targets::Civilians || headHit || stillFrames_ >= kStillFramesForBodyShot);
    const bool wouldHitBystander = struck && struck != target_.get() && !IsWanted(*struck);
    // A swipe can still turn the view in the frame the shot is taken; fire from a still view.
    const bool steady = !swipedLastFrame_;
    swipedLastFrame_ = false;
    // A swipe therefore costs one extra look: the first look on target after it only clears the
    // flag and returns, and the next one may fire.
    if (onTarget && !steady) return;
    // When the rifle is not ready yet, control falls through to the swipe, so the aim keeps
    // following a moving target while the bot waits.
    if (onTarget && !wouldHitBystander && rifleInput->_isReadyToFire) {
        Fire(target_->gameObject()->name() + (headHit ? " (head)" : " (body)"));
        return;
    }
    SwipeTowards(AimPoint(*target_), *view, origin, forward);
}

// Takes the same steps as the character branch of Think, but the ray must meet this very collider,
// and there is no fallback after a number of still frames. It relies on Think having found
// rifleInput_ first.
void MissionBot::ShootPart(Collider& part, FPSController& view, const Vector3& origin, const Vector3& forward) {
    if (part_.get() != &part) {
        part_ = &part;
        Say("aims at " + part.gameObject()->name());
    }
    RaycastHit hit;
    const bool onPart = Physics::Raycast(origin, forward, hit, kRayLength) && hit.collider.get() == &part;
    const bool steady = !swipedLastFrame_;
    swipedLastFrame_ = false;
    if (onPart && !steady) return;
    if (onPart && rifleInput_->_isReadyToFire) {
        Fire(part.gameObject()->name());
        return;
    }
    SwipeTowards(part.bounds().center, view, origin, forward);
}

void MissionBot::Fire(const std::string& what) {
    input_.PressFire();
    input_.ReleaseFire();
    ++shots_;
    Say("fires at " + what);
    // The count is raised just above, so this holds for the first shot alone. With 5 s set and a
    // shot at game time 12, Idling holds the bot until 17.
    if (shots_ == 1 && idleSecondsAfterFirstShot > 0) {
        idleUntil_ = Time::time + idleSecondsAfterFirstShot;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", idleSecondsAfterFirstShot);
        Say(std::string("idles for ") + seconds + " s of game time");
    }
    waitFrames_ = kFramesToSettle;
}

// One axis unit turns the view by the rifle's current sensitivity, which the zoom lowers.
void MissionBot::SwipeTowards(const Vector3& point, const FPSController& view, const Vector3& origin,
                              const Vector3& forward) {
    const Vector3 wanted = Vec3::Normalized(point - origin);
    // DeltaAngle takes the short way round: from 170 to -170 degrees the error is 20, not -340.
    const float yawError = Mathf::DeltaAngle(Heading(forward), Heading(wanted));
    const float pitchError = Elevation(wanted) - Elevation(forward);
    // The floor keeps a sensitivity of zero from causing a division by zero; the axis limit then
    // caps the very large result.
    const float degreesPerUnitX = std::max(1e-3f, view.sensitivityX * view.sensitivityXMult);
    const float degreesPerUnitY = std::max(1e-3f, view.sensitivityY * view.sensitivityYMult);
    // Turns degrees into axis units. An error of 10 degrees at 4 degrees per unit gives 10 * 0.6 /
    // 4 = 1.5 units; at 0.5 per unit it would be 12 and is cut to 3.
    const float dx = Mathf::Clamp(yawError * kAimGain / degreesPerUnitX, -kMaxAxisPerFrame, kMaxAxisPerFrame);
    const float dy = Mathf::Clamp(pitchError * kAimGain / degreesPerUnitY, -kMaxAxisPerFrame, kMaxAxisPerFrame);
    // A negligible error sends no swipe and leaves the flag down, so a view already on its point
    // counts as steady in the next look.
    if (std::abs(dx) > 1e-5f || std::abs(dy) > 1e-5f) {
        input_.Swipe(dx, dy, 1);
        swipedLastFrame_ = true;
    }
}

}  // namespace deadeye
