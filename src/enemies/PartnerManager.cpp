// The partner's runs between cover points.
#include "enemies/PartnerManager.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/nav/NavMeshAgent.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
constexpr float kArrivalDistance = 1.f;  // closer than this to the goal, the partner takes cover
}

void PartnerManager::Reflect(Reflector<PartnerManager>& r) {
    r.base<Behaviour>();
    r.field("partnerAnims", &PartnerManager::partnerAnims).field("goal", &PartnerManager::goal);
    r.field("currentGoal", &PartnerManager::currentGoal);
    r.method("UpdatePosition", &PartnerManager::UpdatePosition);
}
DEADEYE_REGISTER(PartnerManager)

void PartnerManager::Start() {
    if (partnerAnims) partnerAnims->SetBool("run", true);
    partnerAnims = GetComponent<Animator>();
    agent = GetComponent<NavMeshAgent>();
    SendTo(0);
}

void PartnerManager::Update() {
    // The index is checked before the list is read, and an empty goal entry is skipped.
    if (!agent || currentGoal < 0 || currentGoal >= static_cast<int>(goal.size()) || !goal[currentGoal]) return;
    const Vector3 offset = goal[currentGoal]->position() - transform()->position();
    // Height is left out: a goal 3 units higher but 0.6 and 0.7 away on the ground is about 0.92
    // off and counts as reached.
    if (Vec3::Magnitude(Vector3{offset.x, 0.f, offset.z}) >= kArrivalDistance) return;
    // Repeated each frame while the partner is near its goal, which just sets the same values
    // again.
    SetRunning(false);
}

void PartnerManager::UpdatePosition() {
    // The goal list has no entry past its last: the partner stays in its last cover.
    if (currentGoal + 1 >= static_cast<int>(goal.size())) return;
    // Running is set before the goal changes; if the next goal is already within reach, the next
    // Update seats the partner again.
    SetRunning(true);
    ++currentGoal;
    SendTo(currentGoal);
}

// Keeps "run" and "sit" opposite, so both are changed together here.
void PartnerManager::SetRunning(bool running) const {
    if (!partnerAnims) return;
    partnerAnims->SetBool("run", running);
    partnerAnims->SetBool("sit", !running);
}

// A bad index or an empty goal entry sends no order to the agent.
void PartnerManager::SendTo(int goalIndex) const {
    if (agent && goalIndex >= 0 && goalIndex < static_cast<int>(goal.size()) && goal[goalIndex])
        agent->SetDestination(goal[goalIndex]->position());
}

}  // namespace deadeye
