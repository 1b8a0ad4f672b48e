// Turns the pairs of colliders touching in each fixed step into the enter, stay and exit
// hooks of the behaviours on their objects and on their bodies' objects.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

class Collider;
class GameObject;

class ContactTracker {
public:
    // One point where a pair touches, from the first collider's side.
    struct Touching {
        Vector3 pointOnFirst{0.f}, pointOnSecond{0.f};
        Vector3 normalTowardsFirst{0.f};
        float separation = 0.f;
    };

    // Notes that two colliders touch in this step; a trigger pair carries no points.
    void Touch(Collider* first, Collider* second, bool trigger, const Touching* point, const Vector3& firstVelocity,
               const Vector3& secondVelocity);
    // Calls the hooks for this step's pairs against the last step's, then starts a new step.
    void Deliver();

private:
    enum class Phase { Enter, Stay, Exit };
    using Key = std::tuple<const Collider*, const Collider*, bool>;
    struct Pair {
        Ref<Collider> first, second;
        bool trigger = false;
        std::vector<Touching> points;
        Vector3 firstVelocity{0.f}, secondVelocity{0.f};
    };
    // Both colliders are still the ones the pair was noted with.
    static bool Alive(const Pair& pair, const Key& key);
    void Call(const Pair& pair, Phase phase) const;
    // The hooks of one side: self's object and its body's object are told about other.
    void CallSide(const Pair& pair, bool firstSide, Phase phase) const;

    std::vector<Pair> previous_, current_;
    std::map<Key, std::size_t> previousIndex_, currentIndex_;
};

}  // namespace deadeye
