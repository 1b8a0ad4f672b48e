// Measuring the frame's movement and handing it to the animator.
#include "platform/kits/spline/MoveAnimator.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Works out speed and turn rate by comparing the transform with the pose stored on the last
// measured frame. Start stores the first pose, so the first LateUpdate has something to measure
// against.
void MoveAnimator::Remember() {
    lastPosition_ = transform()->position();
    lastYaw_ = transform()->eulerAngles().y;
}

void MoveAnimator::Start() {
    if (!animator) animator = Ref<Animator>(GetComponentInChildren<Animator>());
    Remember();
}

void MoveAnimator::LateUpdate() {
    // A frozen frame also skips Remember, so a move made meanwhile counts in the next running
    // frame.
    const float dt = Time::deltaTime;
    // Frozen time moves nothing; the animator keeps the last values.
    if (dt <= 0.f) return;
    const float speed = Vec3::Distance(transform()->position(), lastPosition_) / dt;
    const float turn = Mathf::DeltaAngle(lastYaw_, transform()->eulerAngles().y) / dt;
    // Stored even without an animator, so one assigned later does not get a jump built up over
    // many frames.
    Remember();
    if (Animator* target = animator.get()) {
        if (!speedParameter.empty()) target->SetFloat(speedParameter, speed);
        if (!turnParameter.empty()) target->SetFloat(turnParameter, turn);
    }
}

void MoveAnimator::Reflect(Reflector<MoveAnimator>& r) {
    r.base<Behaviour>();
    r.field("animator", &MoveAnimator::animator).field("speedParameter", &MoveAnimator::speedParameter);
    r.field("turnParameter", &MoveAnimator::turnParameter);
}

DEADEYE_REGISTER(MoveAnimator)

}  // namespace deadeye
