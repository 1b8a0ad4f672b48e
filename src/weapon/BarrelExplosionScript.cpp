// The barrel's blast: it counts down the mission's barrels (the last one wins the mission),
// kills every character within its radius and leaves its fire where it stood.
#include "weapon/BarrelExplosionScript.h"

#include <vector>

#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "mission/LevelHandlerGamePlay.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflector.h"
#include "weapon/OnscreenIndicator.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {

constexpr int kConvoyLevel = 8;  // the mission whose helpers ride a convoy
constexpr int kBlastDamage = 1000;
constexpr float kJeepFailDelay = 2;

// Stops the convoy's helpers from position `first` on, for good.
void PauseConvoyHelpers(GameManager& game, std::size_t first) {
    if (static_cast<int>(game.allLevelsData.size()) <= kConvoyLevel || !game.allLevelsData[kConvoyLevel]) return;
    auto* level = game.allLevelsData[kConvoyLevel]->GetComponent<LevelHandlerGamePlay>();
    if (!level) return;
    for (std::size_t i = first; i < level->helpers.size(); ++i)
        if (level->helpers[i])
            if (auto* mover = level->helpers[i]->GetComponent<PathMover>()) mover->Pause();
}

void ShowFirstChild(GameObject& object) {
    if (object.transform()->childCount() > 0) object.transform()->GetChild(0)->gameObject()->SetActive(true);
}

}  // namespace

void BarrelExplosionScript::Reflect(Reflector<BarrelExplosionScript>& r) {
    r.base<Behaviour>();
    r.field("enemyCount", &BarrelExplosionScript::enemyCount).field("radius", &BarrelExplosionScript::radius);
    r.field("fireParticle", &BarrelExplosionScript::fireParticle);
    r.method("DoAction", &BarrelExplosionScript::DoAction).method("fail", &BarrelExplosionScript::fail);
}
DEADEYE_REGISTER(BarrelExplosionScript)

void BarrelExplosionScript::DoAction() {
    GameManager* game = GameManager::Instance();
    const int level = game ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
    if (game && level == kConvoyLevel) PauseConvoyHelpers(*game, 1);
    if (game && --game->barrelcount <= 0) {
        successCalled = true;
        game->complete();
    }
    if (auto* pointer = GetComponent<OnscreenIndicator>()) pointer->DestroyPointer();

    const std::vector<Collider*> caught = Physics::OverlapSphere(transform()->position(), radius);
    // The fire stays where the barrel stood.
    if (fireParticle) {
        fireParticle->SetActive(true);
        fireParticle->transform()->SetParent(nullptr, true);
    }
    gameObject()->SetActive(false);

    for (Collider* collider : caught) {
        GameObject& object = *collider->gameObject();
        if (object.CompareTag("truck")) {
            if (game && level == kConvoyLevel) {
                PauseConvoyHelpers(*game, 0);
                game->complete();
            }
            ShowFirstChild(object);
        } else if (object.CompareTag("jeep")) {
            if (game) PauseConvoyHelpers(*game, 0);
            ShowFirstChild(object);
            Invoke("fail", kJeepFailDelay, [this] { fail(); });
        }
        if (auto* character = object.GetComponentInParent<EnemyHealthManager>()) character->ApplyDamage(kBlastDamage, false);
        if (auto* pointer = object.GetComponentInParent<OnscreenIndicator>()) pointer->DestroyPointer();
    }
}

void BarrelExplosionScript::fail() {
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
}

}  // namespace deadeye
