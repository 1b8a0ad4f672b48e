// Matching each step's touching pairs with the last step's and calling the contact hooks.
#include "platform/physics/ContactTracker.h"

#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace deadeye {

void ContactTracker::Touch(Collider* first, Collider* second, bool trigger, const Touching* point,
                           const Vector3& firstVelocity, const Vector3& secondVelocity) {
    // Each pair is kept once, under its colliders in address order.
    const bool swap = std::less<const Collider*>{}(second, first);
    const Key key{swap ? second : first, swap ? first : second, trigger};
    auto [at, added] = currentIndex_.try_emplace(key, current_.size());
    if (added) {
        Pair pair;
        pair.first = swap ? second : first;
        pair.second = swap ? first : second;
        pair.trigger = trigger;
        pair.firstVelocity = swap ? secondVelocity : firstVelocity;
        pair.secondVelocity = swap ? firstVelocity : secondVelocity;
        current_.push_back(std::move(pair));
    }
    if (point == nullptr) return;
    Touching seen = *point;
    if (swap) {
        std::swap(seen.pointOnFirst, seen.pointOnSecond);
        seen.normalTowardsFirst = -seen.normalTowardsFirst;
    }
    current_[at->second].points.push_back(seen);
}

bool ContactTracker::Alive(const Pair& pair, const Key& key) {
    return pair.first.get() == std::get<0>(key) && pair.second.get() == std::get<1>(key);
}

void ContactTracker::Deliver() {
    if (current_.empty() && previous_.empty()) return;
    // Hooks may enable, disable or destroy colliders; they take effect in the next step.
    std::vector<std::pair<std::size_t, Phase>> calls;
    std::vector<bool> continued(previous_.size(), false);
    for (const auto& [key, index] : currentIndex_) {
        const auto before = previousIndex_.find(key);
        const bool stays = before != previousIndex_.end() && Alive(previous_[before->second], key);
        if (stays) continued[before->second] = true;
        calls.emplace_back(index, stays ? Phase::Stay : Phase::Enter);
    }
    std::vector<Pair> ended;
    for (std::size_t i = 0; i < previous_.size(); ++i)
        if (!continued[i]) ended.push_back(std::move(previous_[i]));
    std::swap(previous_, current_);
    std::swap(previousIndex_, currentIndex_);
    current_.clear();
    currentIndex_.clear();
    for (const Pair& pair : ended) Call(pair, Phase::Exit);
    for (const auto& [index, phase] : calls) Call(previous_[index], phase);
}

void ContactTracker::Call(const Pair& pair, Phase phase) const {
    CallSide(pair, true, phase);
    CallSide(pair, false, phase);
}

void ContactTracker::CallSide(const Pair& pair, bool firstSide, Phase phase) const {
    Collider* self = firstSide ? pair.first.get() : pair.second.get();
    Collider* other = firstSide ? pair.second.get() : pair.first.get();
    if (self == nullptr) return;
    const int hookBase = pair.trigger ? kHookOnTriggerEnter : kHookOnCollisionEnter;
    const std::uint32_t hook = static_cast<std::uint32_t>(hookBase) << static_cast<int>(phase);
    std::vector<Ref<Behaviour>> told;
    GameObject* own = self->gameObject();
    Rigidbody* body = self->attachedRigidbody();
    for (GameObject* object : {own, body != nullptr && body->gameObject() != own ? body->gameObject() : nullptr}) {
        if (object == nullptr) continue;
        for (const auto& component : object->components())
            if (auto* behaviour = CastCache<Behaviour, Component>::Cast(component.get()); behaviour && (behaviour->hooks() & hook))
                told.emplace_back(behaviour);
    }
    if (told.empty()) return;
    Collision collision;
    if (!pair.trigger) {
        if (other != nullptr) {
            collision.collider = other;
            collision.rigidbody = other->attachedRigidbody();
            collision.transform = other->transform();
            collision.gameObject = other->gameObject();
        }
        collision.relativeVelocity = firstSide ? pair.firstVelocity - pair.secondVelocity
                                               : pair.secondVelocity - pair.firstVelocity;
        if (phase != Phase::Exit)
            for (const Touching& point : pair.points)
                collision.contacts.push_back(firstSide ? ContactPoint{point.pointOnSecond, point.normalTowardsFirst,
                                                                      point.separation}
                                                       : ContactPoint{point.pointOnFirst, -point.normalTowardsFirst,
                                                                      point.separation});
    }
    for (const Ref<Behaviour>& ref : told) {
        Behaviour* behaviour = ref.get();
        // An earlier hook may have disabled or destroyed it.
        if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) continue;
        if (pair.trigger) {
            if (phase == Phase::Enter) behaviour->OnTriggerEnter(other);
            else if (phase == Phase::Stay) behaviour->OnTriggerStay(other);
            else behaviour->OnTriggerExit(other);
        } else {
            if (phase == Phase::Enter) behaviour->OnCollisionEnter(collision);
            else if (phase == Phase::Stay) behaviour->OnCollisionStay(collision);
            else behaviour->OnCollisionExit(collision);
        }
    }
}

}  // namespace deadeye
