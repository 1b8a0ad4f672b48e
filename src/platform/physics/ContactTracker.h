// Turns the pairs of colliders touching in each fixed step into the enter, stay and exit
// hooks of the behaviours on their objects and on their bodies' objects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

class Collider;
class GameObject;
class Rigidbody;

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
    // Pairs that ended are told first, in the order they were first touched; then the pairs
    // of this step in the order of their colliders' addresses.
    void Deliver();
    // A body came or went: colliders may belong to other bodies than the tracker last saw.
    void BodiesChanged() { ++listeningEpoch_; }

private:
    enum class Phase { Enter, Stay, Exit };
    // A pair under its colliders in address order.
    struct Key {
        const Collider* first = nullptr;
        const Collider* second = nullptr;
        bool trigger = false;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& other) const;
    };
    // One touch as noted during the step, already in the pair's order.
    struct Noted {
        Key key;
        Collider* first = nullptr;
        Collider* second = nullptr;
        bool hasPoint = false;
        Touching point;
        Vector3 firstVelocity{0.f}, secondVelocity{0.f};
    };
    struct Pair {
        Key key;
        Ref<Collider> first, second;
        std::size_t firstTouch = 0;  // place of its first touch among its step's
        std::size_t pointsBegin = 0, pointsCount = 0;  // its points among its step's
        // As the first touch of the step gave them.
        Vector3 firstVelocity{0.f}, secondVelocity{0.f};
        bool continued = false;  // the next step touched it again
    };
    // Both colliders are still alive.
    static bool Alive(const Pair& pair);
    // Gathers this step's notes into pairs_ and points_, in key order.
    void GatherPairs();
    void Call(const Pair& pair, std::span<const Touching> points, Phase phase);
    // The hooks of one side: self's object and its body's object are told about other.
    void CallSide(const Pair& pair, std::span<const Touching> points, bool firstSide, Phase phase);

    // What a collider's side of a pair needs to know, found once and kept from step to step:
    // its body and the hooks the behaviours on its object and its body's object have. Either
    // changes only when a component comes or goes, an object is activated, deactivated or
    // re-parented, or a body is enabled or disabled; a seen entry holds until one of those
    // happens or a hook runs (a hook may do anything).
    struct Listening {
        const Collider* collider = nullptr;
        std::uint64_t seenAt = 0;
        Rigidbody* body = nullptr;
        std::uint32_t hooks = 0;
    };
    const Listening& ListeningOf(Collider* collider);
    static constexpr std::size_t kListeningSlots = 256;
    std::array<Listening, kListeningSlots> listening_{};
    // Rises with each hook run, each change of bodies, and at a delivery after components
    // or parents changed anywhere (as the world and the transforms count them).
    std::uint64_t listeningEpoch_ = 1;
    unsigned long seenComponents_ = 0, seenParents_ = 0;

    // All kept from step to step so that a step reuses what the last one allocated.
    std::vector<Noted> noted_;
    // Runs of notes of one pair, as [begin, end) among noted_, their pairs, and the order
    // that puts them in key order. The same pairs noted in the same order as in the last
    // step (the usual case) sort the same way, so that order is kept.
    std::vector<std::pair<std::size_t, std::size_t>> runs_;
    std::vector<Key> runKeys_;
    std::vector<std::size_t> runOrder_;
    std::vector<Pair> pairs_, previous_;
    std::vector<Touching> points_;
    std::vector<std::pair<std::size_t, Phase>> calls_;
    std::vector<std::size_t> ended_;
};

}  // namespace deadeye
