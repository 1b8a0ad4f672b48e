// The batch of a mission's enemies that comes on as the player sets out for a new position:
// those not yet killed, up to the batch's end in the mission's enemy list.
#pragma once

#include <algorithm>
#include <vector>

#include "mission/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "weapon/SetShown.h"

namespace deadeye {

// The count of kills the mission controller has taken so far; 0 without one.
inline int KillsSoFar() {
    const GameManager* game = GameManager::Instance();
    return game ? game->killedEnmey : 0;
}

// Switches on enemies[k] for every k from the kills so far up to `batchEnd` - 1.
inline void SwitchOnBatch(const std::vector<Ref<GameObject>>& enemies, int batchEnd) {
    for (int k = std::max(0, KillsSoFar()); k < batchEnd && k < static_cast<int>(enemies.size()); ++k)
        SetShown(enemies[static_cast<std::size_t>(k)], true);
}

}  // namespace deadeye
