// The bot's look at a blast that has not happened yet, by the same sphere the explosive uses.
#include "app/bot/BlastReach.h"

#include <algorithm>

#include "enemies/EnemyHealthManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "weapon/BarrelExplosionScript.h"

namespace deadeye {

// The constructor takes one snapshot of the physics world, and the queries below answer from it
// without looking again. The sphere query fills caught_, and the living characters found above
// those colliders fill characters_. Questions about tags read the first list, questions about
// people the second.
BlastReach::BlastReach(const BarrelExplosionScript& explosive) {
    // A missing or disabled collider leaves part_ null, and the barrel and convoy tactics then
    // pass this explosive over.
    if (auto* own = explosive.GetComponent<Collider>(); own && own->enabled()) part_ = own;
    caught_ = Physics::OverlapSphere(explosive.transform()->position(), explosive.radius);
    for (Collider* collider : caught_) {
        const auto* character = collider->gameObject()->GetComponentInParent<EnemyHealthManager>();
        // Health is tested only here, so the counts below rely on the list. A soldier with three
        // colliders in the sphere is met three times but added once.
        if (character && character->m_Health > 0 &&
            std::find(characters_.begin(), characters_.end(), character) == characters_.end())
            characters_.push_back(character);
    }
}

bool BlastReach::Reaches(const EnemyHealthManager& character) const {
    return std::find(characters_.begin(), characters_.end(), &character) != characters_.end();
}

bool BlastReach::ReachesTag(const std::string& tag) const {
    return std::any_of(caught_.begin(), caught_.end(), [&](const Collider* c) { return c->CompareTag(tag); });
}

int BlastReach::LivingCharacters(CivilianType kind) const {
    return static_cast<int>(std::count_if(characters_.begin(), characters_.end(),
                                          [&](const EnemyHealthManager* c) { return c->civilianType == kind; }));
}

bool BlastReach::TakesFriends() const {
    return LivingCharacters(CivilianType::LOCAL) > 0 || LivingCharacters(CivilianType::Helper) > 0;
}

}  // namespace deadeye
