// A mission root's enemy activation.
#include "mission/LevelHandlerGamePlay.h"

#include "enemies/AttackPlayerScript.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/math/Random.h"
#include "platform/reflect/Reflector.h"
#include "weapon/FPSController.h"

namespace deadeye {

// Sets up a mission when its root is enabled: it picks a random enemy as the aim target, can tie
// the end of an enemy's path to mission failure, and can start a routine that switches the enemies
// on in list order. It also subscribes to the game manager's gameStartedEvent and passes that
// signal on through gameStartAction. A finished path and LevelFail both end in the manager's
// OnPlayerHealthDown. OnDisable removes the start subscriptions.
void LevelHandlerGamePlay::Reflect(Reflector<LevelHandlerGamePlay>& r) {
    r.base<Behaviour>();
    r.field("enemies", &LevelHandlerGamePlay::enemies).field("partners", &LevelHandlerGamePlay::partners);
    r.field("helpers", &LevelHandlerGamePlay::helpers).field("useEvent", &LevelHandlerGamePlay::useEvent);
    r.field("totalEnemies", &LevelHandlerGamePlay::totalEnemies);
    r.field("addLevelFailEventOnPathComplet", &LevelHandlerGamePlay::addLevelFailEventOnPathComplet);
    r.field("enableOneAfterOther", &LevelHandlerGamePlay::enableOneAfterOther);
    r.field("delay", &LevelHandlerGamePlay::delay).field("gameStartAction", &LevelHandlerGamePlay::gameStartAction);
    r.field("levelData", &LevelHandlerGamePlay::levelData);
    r.method("LevelFail", &LevelHandlerGamePlay::LevelFail).method("DoSomething", &LevelHandlerGamePlay::DoSomething);
}
DEADEYE_REGISTER(LevelHandlerGamePlay)

namespace {
constexpr int kRandomEnemyLevel = 9;   // its enemies come and go: no target
constexpr int kConvoyLevel = 8;        // keeps whatever target it had
constexpr float kMinimumActivationPause = 0.013f;
}  // namespace

void LevelHandlerGamePlay::OnEnable() {
    GameManager* game = GameManager::Instance();
    const int level = game ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
    PickAutoAimTarget(level);
    if (addLevelFailEventOnPathComplet)
        for (const Ref<GameObject>& enemy : enemies)
            if (auto* mover = enemy ? enemy->GetComponent<PathMover>() : nullptr)
                mover->pathCompleted.AddListener([] {
                    // The manager is looked up when the path ends, not captured, because the
                    // listener is added even if there is no manager yet and the one seen here may
                    // be gone by then.
                    if (GameManager* current = GameManager::Instance()) current->OnPlayerHealthDown();
                });
    if (enableOneAfterOther) StartRoutine(ActivateOneAfterOther());
    // The target choice, path listeners and activation above work without a game manager; only the
    // subscriptions below need one.
    if (!game) return;
    if (useEvent) game->gameStartedEvent.AddListener(this, &LevelHandlerGamePlay::DoSomething);
    game->gameStartedEvent.AddListener(this, &LevelHandlerGamePlay::GameStarted);
}

// Chooses one enemy and uses it twice: as the view's aim target and as the enemy whose health
// component is marked. Level 9 clears the view's target and marks nobody. Level 8 leaves the
// view's target alone but still marks an enemy.
void LevelHandlerGamePlay::PickAutoAimTarget(int level) {
    FPSController* view = FPSController::instance.get();
    if (level == kRandomEnemyLevel) {
        if (view) view->TargetToAutoAim = nullptr;
        return;
    }
    // Only the random-enemy and convoy missions may come without enemies; any other list
    // left empty by the scene simply gives no target.
    if (enemies.empty()) return;
    // Relies on the integer Range leaving out its upper bound: with 4 enemies the index must stay
    // within 0 to 3.
    GameObject* enemy = enemies[Random::Range(0, static_cast<int>(enemies.size()))].get();
    if (!enemy) return;
    if (view && level != kConvoyLevel) {
        // Levels 0 and 1 aim at the body named by the soldier script, and a missing script clears
        // the target. The other levels aim at the enemy's first child, and an enemy without
        // children leaves the previous target in place.
        if (level == 0 || level == 1) {
            auto* soldier = enemy->GetComponent<AttackPlayerScript>();
            view->TargetToAutoAim = soldier ? soldier->body : Ref<GameObject>();
        } else if (enemy->transform()->childCount() > 0) {
            view->TargetToAutoAim = enemy->transform()->GetChild(0)->gameObject();
        }
    }
    if (auto* health = enemy->GetComponent<EnemyHealthManager>()) health->amITarget = true;
}

void LevelHandlerGamePlay::OnDisable() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->gameStartedEvent.RemoveListener(this, &LevelHandlerGamePlay::GameStarted);
    // The idle listener goes too: the controller's event must hold no call into a root that
    // may be destroyed before it.
    game->gameStartedEvent.RemoveListener(this, &LevelHandlerGamePlay::DoSomething);
}

Routine LevelHandlerGamePlay::ActivateOneAfterOther() {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        if (enemies[i] && !enemies[i]->activeSelf()) enemies[i]->SetActive(true);
        co_await EndOfFrame{};
        // With the default delay of 0.5 the pause lies between 0.013 and 0.5 seconds of game time.
        // Entries that are empty or already active still take their pause, so they hold back the
        // enemies after them.
        co_await WaitForSeconds{Random::Range(kMinimumActivationPause, delay)};
    }
}

void LevelHandlerGamePlay::GameStarted() { gameStartAction.Invoke(); }

void LevelHandlerGamePlay::LevelFail() {
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
}

void LevelHandlerGamePlay::DoSomething() {}

}  // namespace deadeye
