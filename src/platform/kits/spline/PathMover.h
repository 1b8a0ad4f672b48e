// Moves its object along a path container at a speed (world units per second of game time),
// once, looping or back and forth, optionally walking to the path's start first.
//
// A disabled mover stands still and carries on where it was when enabled again; a paused one
// stands still until its pause runs out or Resume is called.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/PersistentEvent.h"
#include "platform/core/Ref.h"
#include "platform/kits/spline/PathContainer.h"

namespace deadeye {

enum class PathLoop { Once = 0, Loop = 1, PingPong = 2 };

class PathMover : public Behaviour {
public:
    Ref<PathContainer> pathContainer;
    float speed = 5.f;
    bool onStart = false;     // start moving before the first frame
    bool moveToPath = false;  // walk from where the object is to the path's start, instead of jumping there
    PathLoop loopType = PathLoop::Once;
    bool orientToPath = true;  // face the direction of travel

    // Raised when a once-through movement reaches the end; looping movers never complete.
    PersistentEvent<> pathCompleted;
    // Raised with the waypoint's index each time the mover passes it.
    PersistentEvent<int> waypointReached;

    // Starts over from the beginning of the path.
    void StartMove();
    // Ends the movement where the object is; StartMove begins again from the start.
    void Stop();
    // Stands still for `seconds` of game time, then moves on.
    void Pause(float seconds);
    // Stands still until Resume.
    void Pause();
    void Resume();
    void ChangeSpeed(float newSpeed) { speed = newSpeed; }
    // Gives the mover a new path and starts it from its beginning.
    void SetPathContainer(PathContainer* path);

    bool isMoving() const { return phase_ != Phase::Idle; }
    bool isPaused() const { return paused_; }
    // Distance travelled along the path, in world units.
    float distanceOnPath() const { return distance_; }

    void Start() override;
    void Update() override;

    static void Reflect(Reflector<PathMover>& r);

private:
    enum class Phase { Idle, ToPathStart, OnPath };
    void PlaceOnPath(const PathContainer& path);
    void Face(const Vector3& direction);
    // Raises waypointReached for every waypoint passed up to the current distance; false when a
    // listener restarted or stopped the movement, which ends this frame's work.
    bool ReachWaypoints(const PathContainer& path);
    bool Raise(PersistentEvent<>& event);
    bool Raise(PersistentEvent<int>& event, int argument);
    void MoveAlong(const PathContainer& path, float step);

    Phase phase_ = Phase::Idle;
    float distance_ = 0.f;
    int direction_ = 1;      // +1 towards the end, -1 back (ping-pong)
    int nextWaypoint_ = 0;   // the next waypoint to announce, in the direction of travel
    bool paused_ = false;
    float pauseLeft_ = -1.f;  // seconds; negative: until Resume
    unsigned long run_ = 0;   // bumped by every start and stop, so listeners can tell
};

}  // namespace deadeye
