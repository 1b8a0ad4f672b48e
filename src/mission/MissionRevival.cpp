// The revival of the meeting and bomb-vest missions.
#include "mission/MissionRevival.h"

#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/reflect/Reflector.h"
#include "weapon/OnscreenIndicator.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Puts the scene back in a playable state after a failure on level 5 or 6, and leaves other levels
// untouched. Revive removes the main character's pointer, shows the dummy objects that the level
// needs and hides Guard1 and Guard2. Level 6 also has its mission state reset, since both the
// gameplay screen and the game manager hold part of it.
void MissionRevival::Reflect(Reflector<MissionRevival>& r) {
    r.base<Behaviour>();
    r.field("Guard1", &MissionRevival::Guard1).field("Guard2", &MissionRevival::Guard2);
    r.field("Meetmandummy", &MissionRevival::Meetmandummy).field("Guard1dummy", &MissionRevival::Guard1dummy);
    r.field("Guard2dummy", &MissionRevival::Guard2dummy).field("Enemydummy", &MissionRevival::Enemydummy);
    r.field("maincharacter", &MissionRevival::maincharacter);
    r.method("Revive", &MissionRevival::Revive);
}
DEADEYE_REGISTER(MissionRevival)

namespace {

constexpr int kMeetingLevel = 5;
constexpr int kBombVestLevel = 6;
constexpr int kBombVestEnemiesAfterRevival = 3;

// The search goes up through the parents, so the indicator need not sit on the character itself.
// With no character or no indicator nothing happens.
void RemovePointer(GameObject* character) {
    if (!character) return;
    if (auto* pointer = character->GetComponentInParent<OnscreenIndicator>()) pointer->DestroyPointer();
}

}  // namespace

void MissionRevival::Revive() {
    GameManager* game = GameManager::Instance();
    const int level = game ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
    if (level == kMeetingLevel) {
        RemovePointer(maincharacter.get());
        for (const Ref<GameObject>* shown : {&Enemydummy, &Meetmandummy, &Guard1dummy, &Guard2dummy}) SetShown(*shown, true);
    } else if (level == kBombVestLevel) {
        RemovePointer(maincharacter.get());
        if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) hud->isLevelfail = false;
        // The count is overwritten, not adjusted: whether 1 or 5 enemies were left at the failure,
        // 3 remain afterwards.
        if (game) game->currentRemaingEnemies = kBombVestEnemiesAfterRevival;
        for (const Ref<GameObject>* shown : {&Enemydummy, &Guard1dummy, &Guard2dummy}) SetShown(*shown, true);
        SetShown(Meetmandummy, false);
    } else {
        // Leaving here keeps the guards of any other level from being hidden below.
        return;
    }
    SetShown(Guard1, false);
    SetShown(Guard2, false);
}

}  // namespace deadeye
