// The barrel's watch over its enemies: counting their deaths and failing the mission when the
// last of them falls to the rifle.
#include "weapon/BarrelManger.h"

#include "enemies/AttackPlayerScript.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/LevelHandlerGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/SetShown.h"

namespace deadeye {

void BarrelManger::Reflect(Reflector<BarrelManger>& r) {
    r.base<Behaviour>();
    r.field("Barrel", &BarrelManger::Barrel);
    r.method("DecreaseEnemyCount", &BarrelManger::DecreaseEnemyCount);
}
DEADEYE_REGISTER(BarrelManger)

void BarrelManger::DecreaseEnemyCount() {
    // Deaths in the barrel's own blast are the way the mission is meant to go.
    if (!Barrel || Barrel->hasExploded()) return;
    if (--Barrel->enemyCount != 0) return;

    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) {
        hud->isLevelfail = true;
        SetShown(hud->gpPanel, false);
    }
    GameManager* game = GameManager::Instance();
    GameObject* root = game ? game->MissionRoot(game->GetCurrentSelectedLevelNo()) : nullptr;
    if (auto* level = root ? root->GetComponent<LevelHandlerGamePlay>() : nullptr)
        for (const Ref<GameObject>& enemy : level->enemies)
            if (enemy)
                if (auto* soldier = enemy->GetComponent<AttackPlayerScript>()) soldier->RunAfterReaction();
    // The failure ends the mission as every other one does: with the controls hidden and nobody
    // left to shoot the player, the mission would otherwise never end.
    if (game) game->OnPlayerHealthDown();
}

}  // namespace deadeye
