// Following a path: the walk to its start, the advance by distance, the ends and the events.
#include "platform/kits/spline/PathMover.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Waypoints this close to the mover's distance count as reached (float drift on long paths).
constexpr float kReachTolerance = 1e-4f;
}

// Moves its object by keeping a distance along the path and placing the object there. StartMove
// resets the state; each Update turns frame time into a step, uses it first to reach the path's
// start if needed, and hands the rest to MoveAlong, which deals with the ends and raises events. A
// handler may restart or stop the move, so both calls change run_, and code that raised an event
// gives up its step when the number differs.
void PathMover::Start() {
    if (onStart) StartMove();
}

void PathMover::StartMove() {
    ++run_;
    paused_ = false;
    distance_ = 0.f;
    direction_ = 1;
    // Nothing is raised here: waypoint 0 is reported by the first Update that moves along the
    // path.
    nextWaypoint_ = 0;
    PathContainer* path = pathContainer.get();
    if (path == nullptr || path->waypointCount() == 0) {
        phase_ = Phase::Idle;
        return;
    }
    if (moveToPath) {
        phase_ = Phase::ToPathStart;
    } else {
        phase_ = Phase::OnPath;
        PlaceOnPath(*path);
    }
}

void PathMover::Stop() {
    ++run_;
    phase_ = Phase::Idle;
    paused_ = false;
}

void PathMover::Pause(float seconds) {
    paused_ = true;
    // Kept from going negative, because a negative value marks a pause without end.
    pauseLeft_ = std::max(0.f, seconds);
}

void PathMover::Pause() {
    paused_ = true;
    pauseLeft_ = -1.f;
}

void PathMover::Resume() { paused_ = false; }

void PathMover::SetPathContainer(PathContainer* path) {
    pathContainer = Ref<PathContainer>(path);
    StartMove();
}

void PathMover::Face(const Vector3& direction) {
    if (orientToPath && Vec3::Magnitude(direction) > 1e-6f) transform()->set_rotation(Quat::LookRotation(direction));
}

void PathMover::PlaceOnPath(const PathContainer& path) {
    const PathSample sample = path.SampleAtDistance(distance_);
    transform()->set_position(sample.position);
    // On the way back the tangent is reversed, so the object faces where it is going.
    Face(sample.tangent * static_cast<float>(direction_));
}

bool PathMover::Raise(PersistentEvent<>& event) {
    const unsigned long run = run_;
    event.Invoke();
    return run == run_ && isMoving();
}

bool PathMover::Raise(PersistentEvent<int>& event, int argument) {
    const unsigned long run = run_;
    event.Invoke(argument);
    return run == run_ && isMoving();
}

// Loops because one step can pass several waypoints; each is reported in order. False means a
// handler ended or restarted this run, and the caller must leave the state alone.
bool PathMover::ReachWaypoints(const PathContainer& path) {
    const int count = path.waypointCount();
    while (nextWaypoint_ >= 0 && nextWaypoint_ < count) {
        const float at = path.DistanceAtWaypoint(nextWaypoint_);
        const bool reached = direction_ > 0 ? at <= distance_ + kReachTolerance : at >= distance_ - kReachTolerance;
        if (!reached) break;
        const int index = nextWaypoint_;
        // Advanced before the event: a handler that calls StartMove sets it to 0, and advancing
        // afterwards would skip a waypoint.
        nextWaypoint_ += direction_;
        if (!Raise(waypointReached, index)) return false;
    }
    return true;
}

void PathMover::Update() {
    if (phase_ == Phase::Idle) return;
    float dt = Time::deltaTime;
    if (paused_) {
        if (pauseLeft_ < 0.f) return;
        // With 0.05 s left and a frame of 0.2 s this becomes -0.15, and 0.15 s is spent moving.
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0.f) return;
        // Only the part of the frame after the pause ran out is spent moving.
        dt = -pauseLeft_;
        paused_ = false;
    }
    PathContainer* path = pathContainer.get();
    if (path == nullptr) {
        phase_ = Phase::Idle;
        return;
    }
    float step = std::max(0.f, speed) * dt;
    if (phase_ == Phase::ToPathStart) {
        const Vector3 start = path->SampleAtDistance(0.f).position;
        const Vector3 here = transform()->position();
        const float gap = Vec3::Distance(here, start);
        Face(start - here);
        if (step < gap) {
            transform()->set_position(Vec3::MoveTowards(here, start, step));
            return;
        }
        // What the approach did not use carries on along the path: a step of 5 over a gap of 3
        // leaves 2.
        step -= gap;
        phase_ = Phase::OnPath;
    }
    MoveAlong(*path, step);
}

// On a path of length 10, a step of 1 from 9.5 goes 0.5 beyond the end: looping continues at 0.5,
// turning back continues at 9.5.
void PathMover::MoveAlong(const PathContainer& path, float step) {
    const float length = path.length();
    const int lastWaypoint = path.waypointCount() - 1;
    // A path of no length has nothing to loop over: reaching it is completing it.
    const PathLoop mode = length > 0.f ? loopType : PathLoop::Once;
    distance_ += static_cast<float>(direction_) * step;
    // One end may be passed per frame; a leftover beyond it is carried into the next lap.
    if (direction_ > 0 && distance_ >= length) {
        const float beyond = distance_ - length;
        distance_ = length;
        // Placed exactly at the end first, so handlers of the last waypoint find the object there
        // and not at its leftover position.
        PlaceOnPath(path);
        if (!ReachWaypoints(path)) return;
        if (mode == PathLoop::Once) {
            // Idle before the event, so that a handler can call StartMove without its new phase
            // being overwritten.
            phase_ = Phase::Idle;
            Raise(pathCompleted);
            return;
        }
        if (mode == PathLoop::Loop) {
            distance_ = std::min(beyond, length);
            // On an open path the object jumps back to the start, and the ReachWaypoints at the
            // end of this method reports waypoint 0 again.
            nextWaypoint_ = 0;
            // On a closed path the first waypoint is where the lap just ended.
            if (path.closed && lastWaypoint > 1 && !Raise(waypointReached, 0)) return;
            if (path.closed && lastWaypoint > 1) nextWaypoint_ = 1;
        } else {
            direction_ = -1;
            distance_ = std::max(0.f, length - beyond);
            // On an open path the last waypoint was just reported, so of four (0 to 3) the next is
            // 2. A closed path ends at waypoint 0's place, so going back meets 3 first.
            nextWaypoint_ = path.closed && lastWaypoint > 1 ? lastWaypoint : lastWaypoint - 1;
        }
    } else if (direction_ < 0 && distance_ <= 0.f) {
        const float beyond = -distance_;
        distance_ = 0.f;
        PlaceOnPath(path);
        if (!ReachWaypoints(path)) return;
        direction_ = 1;
        distance_ = std::min(beyond, length);
        // Waypoint 0 was reported on arrival, so the way forward resumes with 1.
        nextWaypoint_ = 1;
    }
    PlaceOnPath(path);
    ReachWaypoints(path);
}

void PathMover::Reflect(Reflector<PathMover>& r) {
    r.base<Behaviour>();
    r.field("pathContainer", &PathMover::pathContainer).field("speed", &PathMover::speed);
    r.field("onStart", &PathMover::onStart).field("moveToPath", &PathMover::moveToPath);
    r.field("loopType", &PathMover::loopType).field("orientToPath", &PathMover::orientToPath);
    r.field("pathCompleted", &PathMover::pathCompleted).field("waypointReached", &PathMover::waypointReached);
    r.method("StartMove", &PathMover::StartMove).method("Stop", &PathMover::Stop);
    // Pause is overloaded, so each cast picks one form; the timed one is registered under its own
    // name.
    r.method("Pause", static_cast<void (PathMover::*)()>(&PathMover::Pause));
    r.method("PauseFor", static_cast<void (PathMover::*)(float)>(&PathMover::Pause));
    r.method("Resume", &PathMover::Resume).method("ChangeSpeed", &PathMover::ChangeSpeed);
}

DEADEYE_REGISTER(PathMover)

}  // namespace deadeye
