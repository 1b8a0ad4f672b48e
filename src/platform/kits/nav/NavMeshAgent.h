// Walks its object to a destination over the flat ground in a straight line, turning to
// face where it goes, and halts within the stopping distance. Heights are left alone:
// distances are measured across the ground (x and z). Speeds are per second of game time.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;           // top speed, units per second
    float angularSpeed = 120.f;   // turning, degrees per second
    float acceleration = 8.f;     // units per second squared; 0 or less reaches top speed at once
    float stoppingDistance = 0.f;
    bool autoBraking = true;      // slow down so as to halt at the stopping distance
    bool updateRotation = true;
    bool isStopped = false;       // holds the agent still without forgetting its destination

    // Sets a new destination; false when the agent is not active in the scene.
    bool SetDestination(const Vector3& target);
    const Vector3& destination() const { return destination_; }
    void set_destination(const Vector3& target) { SetDestination(target); }
    void ResetPath();
    // Moves the agent at once, forgetting its destination.
    bool Warp(const Vector3& position);

    bool hasPath() const { return hasPath_; }
    // Ground distance left to the destination; 0 without one.
    float remainingDistance() const;
    const Vector3& velocity() const { return velocity_; }

    void Update() override;

    static void Reflect(Reflector<NavMeshAgent>& r);

private:
    Vector3 destination_{0.f};
    Vector3 velocity_{0.f};
    bool hasPath_ = false;
};

}  // namespace deadeye
