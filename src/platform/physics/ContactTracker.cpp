// Matching each step's touching pairs with the last step's and calling the contact hooks.
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace deadeye {

namespace {
// Visits the behaviours a side of a pair tells: those on its collider's object and, when its
// body sits on another object, those on the body's object.
template <class Visit>
void ForEachListener(GameObject* own, const Rigidbody* body, Visit&& visit) {
    for (GameObject* object : {own, body != nullptr && body->gameObject() != own ? body->gameObject() : nullptr}) {
        if (object == nullptr) continue;
        for (const auto& component : object->components())
            if (auto* behaviour = CastCache<Behaviour, Component>::Cast(component.get())) visit(behaviour);
    }
}
}  // namespace

bool ContactTracker::Key::operator<(const Key& other) const {
    const std::less<const Collider*> before;
    if (first != other.first) return before(first, other.first);
    if (second != other.second) return before(second, other.second);
    return trigger < other.trigger;
}

void ContactTracker::Touch(Collider* first, Collider* second, bool trigger, const Touching* point,
                           const Vector3& firstVelocity, const Vector3& secondVelocity) {
    // Each pair is kept once, under its colliders in address order.
    const bool swap = std::less<const Collider*>{}(second, first);
    Noted& noted = noted_.emplace_back();
    noted.first = swap ? second : first;
    noted.second = swap ? first : second;
    noted.key = {noted.first, noted.second, trigger};
    noted.firstVelocity = swap ? secondVelocity : firstVelocity;
    noted.secondVelocity = swap ? firstVelocity : secondVelocity;
    if (point == nullptr) return;
    noted.hasPoint = true;
    noted.point = *point;
    if (swap) {
        std::swap(noted.point.pointOnFirst, noted.point.pointOnSecond);
        noted.point.normalTowardsFirst = -noted.point.normalTowardsFirst;
    }
}

bool ContactTracker::Alive(const Pair& pair) { return pair.first && pair.second; }

void ContactTracker::GatherPairs() {
    // The touches of one pair come together, in the order they were noted. The points two
    // bodies touch at are noted one after another, so runs of them are sorted rather than
    // single touches; runs of the same pair keep the order they came in.
    runs_.clear();
    for (std::size_t i = 0; i < noted_.size(); ++i) {
        if (i == 0 || !(noted_[i].key == noted_[i - 1].key)) runs_.emplace_back(i, i);
        ++runs_.back().second;
    }
    bool sameRuns = runs_.size() == runKeys_.size();
    for (std::size_t r = 0; sameRuns && r < runs_.size(); ++r) sameRuns = noted_[runs_[r].first].key == runKeys_[r];
    if (!sameRuns) {
        runKeys_.clear();
        for (const auto& run : runs_) runKeys_.push_back(noted_[run.first].key);
        runOrder_.resize(runs_.size());
        std::iota(runOrder_.begin(), runOrder_.end(), std::size_t{0});
        std::sort(runOrder_.begin(), runOrder_.end(), [this](std::size_t a, std::size_t b) {
            return runKeys_[a] == runKeys_[b] ? a < b : runKeys_[a] < runKeys_[b];
        });
    }
    pairs_.clear();
    points_.clear();
    for (const std::size_t run : runOrder_) {
        const auto [begin, end] = runs_[run];
        const Noted& head = noted_[begin];
        if (pairs_.empty() || !(pairs_.back().key == head.key)) {
            Pair& pair = pairs_.emplace_back();
            pair.key = head.key;
            pair.firstTouch = begin;
            pair.pointsBegin = points_.size();
            pair.firstVelocity = head.firstVelocity;
            pair.secondVelocity = head.secondVelocity;
        }
        for (std::size_t i = begin; i < end; ++i) {
            if (!noted_[i].hasPoint) continue;
            points_.push_back(noted_[i].point);
            ++pairs_.back().pointsCount;
        }
    }
}

void ContactTracker::Deliver() {
    if (noted_.empty() && previous_.empty()) return;
    GatherPairs();
    // Both steps' pairs are in key order: one walk matches them.
    calls_.clear();
    std::size_t before = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& pair = pairs_[i];
        while (before < previous_.size() && previous_[before].key < pair.key) ++before;
        const bool found = before < previous_.size() && previous_[before].key == pair.key;
        const bool stays = found && Alive(previous_[before]);
        if (stays) {
            Pair& last = previous_[before];
            last.continued = true;
            pair.first = std::move(last.first);
            pair.second = std::move(last.second);
        } else {
            const Noted& noted = noted_[pair.firstTouch];
            pair.first = noted.first;
            pair.second = noted.second;
        }
        calls_.emplace_back(i, stays ? Phase::Stay : Phase::Enter);
    }
    ended_.clear();
    for (std::size_t i = 0; i < previous_.size(); ++i)
        if (!previous_[i].continued) ended_.push_back(i);
    std::sort(ended_.begin(), ended_.end(),
              [this](std::size_t a, std::size_t b) { return previous_[a].firstTouch < previous_[b].firstTouch; });
    noted_.clear();
    // Only hooks run from here on, and each one makes what was seen before it stale.
    const unsigned long components = World::anyComponentsVersion(), parents = Transform::anyParentVersion();
    if (components != seenComponents_ || parents != seenParents_) {
        seenComponents_ = components;
        seenParents_ = parents;
        ++listeningEpoch_;
    }
    // Hooks may enable, disable or destroy colliders; they take effect in the next step.
    for (const std::size_t index : ended_) Call(previous_[index], {}, Phase::Exit);
    for (const auto& [index, phase] : calls_) {
        const Pair& pair = pairs_[index];
        Call(pair, std::span<const Touching>(points_).subspan(pair.pointsBegin, pair.pointsCount), phase);
    }
    std::swap(previous_, pairs_);
}

void ContactTracker::Call(const Pair& pair, std::span<const Touching> points, Phase phase) {
    CallSide(pair, points, true, phase);
    CallSide(pair, points, false, phase);
}

const ContactTracker::Listening& ContactTracker::ListeningOf(Collider* collider) {
    // Colliders lie a few hundred bytes apart: the multiplication spreads them over the slots.
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(collider) / alignof(Collider);
    Listening& slot = listening_[(address * 0x9E3779B97F4A7C15ull >> 32) % kListeningSlots];
    if (slot.collider == collider && slot.seenAt == listeningEpoch_) return slot;
    slot.collider = collider;
    slot.seenAt = listeningEpoch_;
    slot.body = collider->attachedRigidbody();
    slot.hooks = 0;
    ForEachListener(collider->gameObject(), slot.body, [&slot](Behaviour* behaviour) { slot.hooks |= behaviour->hooks(); });
    return slot;
}

void ContactTracker::CallSide(const Pair& pair, std::span<const Touching> points, bool firstSide, Phase phase) {
    Collider* self = firstSide ? pair.first.get() : pair.second.get();
    Collider* other = firstSide ? pair.second.get() : pair.first.get();
    if (self == nullptr) return;
    const int hookBase = pair.key.trigger ? kHookOnTriggerEnter : kHookOnCollisionEnter;
    const std::uint32_t hook = static_cast<std::uint32_t>(hookBase) << static_cast<int>(phase);
    // Most colliders have no one listening: they are passed over without a search.
    const Listening& listening = ListeningOf(self);
    if ((listening.hooks & hook) == 0) return;
    std::vector<Ref<Behaviour>> told;
    ForEachListener(self->gameObject(), listening.body, [&told, hook](Behaviour* behaviour) {
        if (behaviour->hooks() & hook) told.emplace_back(behaviour);
    });
    Collision collision;
    if (!pair.key.trigger) {
        if (other != nullptr) {
            collision.collider = other;
            collision.rigidbody = ListeningOf(other).body;
            collision.transform = other->transform();
            collision.gameObject = other->gameObject();
        }
        collision.relativeVelocity = firstSide ? pair.firstVelocity - pair.secondVelocity
                                               : pair.secondVelocity - pair.firstVelocity;
        if (phase != Phase::Exit)
            for (const Touching& point : points)
                collision.contacts.push_back(firstSide ? ContactPoint{point.pointOnSecond, point.normalTowardsFirst,
                                                                      point.separation}
                                                       : ContactPoint{point.pointOnFirst, -point.normalTowardsFirst,
                                                                      point.separation});
    }
    // Hooks may add, remove, enable or move anything, so what was seen before them is stale.
    ++listeningEpoch_;
    for (const Ref<Behaviour>& ref : told) {
        Behaviour* behaviour = ref.get();
        // An earlier hook may have disabled or destroyed it.
        if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) continue;
        if (pair.key.trigger) {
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
