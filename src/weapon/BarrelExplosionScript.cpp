// The barrel's blast: it counts down the mission's barrels (the last one wins the mission),
// kills every character within its radius and leaves its fire where it stood.
#include "weapon/BarrelExplosionScript.h"

#include <algorithm>
#include <vector>

#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "mission/LevelHandlerGamePlay.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflector.h"
#include "weapon/OnscreenIndicator.h"

namespace deadeye {

namespace {

constexpr int kConvoyLevel = 8;  // the mission whose helpers ride a convoy
constexpr int kBlastDamage = 1000;
constexpr float kJeepFailDelay = 2;  // seconds of game time

// Stops the convoy's helpers from position `first` on, for good.
void PauseConvoyHelpers(GameManager& game, std::size_t first) {
    GameObject* root = game.MissionRoot(kConvoyLevel);
    auto* level = root ? root->GetComponent<LevelHandlerGamePlay>() : nullptr;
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
    if (exploded_) return;
    exploded_ = true;
    GameManager* game = GameManager::Instance();
    const int level = game ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
    const std::vector<Collider*> caught = Physics::OverlapSphere(transform()->position(), radius);
    // A blast that kills our own men in the jeep loses the mission (see fail): it wins nothing,
    // or the failure would be followed by the success and its pay.
    const bool wins = std::none_of(caught.begin(), caught.end(), [](const Collider* c) { return c->CompareTag(kJeepTag); });

    if (game && level == kConvoyLevel) PauseConvoyHelpers(*game, 1);
    if (game && --game->barrelcount <= 0) {
        successCalled = true;
        if (wins) game->complete();
    }
    if (auto* pointer = GetComponent<OnscreenIndicator>()) pointer->DestroyPointer();

    // The fire stays where the barrel stood.
    if (fireParticle) {
        fireParticle->SetActive(true);
        fireParticle->transform()->SetParent(nullptr, true);
    }
    gameObject()->SetActive(false);

    for (Collider* collider : caught) {
        GameObject& object = *collider->gameObject();
        if (object.CompareTag(kTruckTag)) {
            if (game && level == kConvoyLevel) {
                PauseConvoyHelpers(*game, 0);
                if (wins) game->complete();
            }
            ShowFirstChild(object);
        } else if (object.CompareTag(kJeepTag)) {
            if (game) PauseConvoyHelpers(*game, 0);
            ShowFirstChild(object);
            // One failure however many of the jeep's colliders the blast reaches.
            if (!IsInvoking("fail")) Invoke("fail", kJeepFailDelay, [this] { fail(); });
        }
        if (auto* character = object.GetComponentInParent<EnemyHealthManager>()) character->ApplyDamage(kBlastDamage, false);
        if (auto* pointer = object.GetComponentInParent<OnscreenIndicator>()) pointer->DestroyPointer();
    }
}

void BarrelExplosionScript::fail() {
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
}

}  // namespace deadeye
