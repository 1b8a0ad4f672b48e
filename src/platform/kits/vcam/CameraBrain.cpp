// Choosing the live virtual camera and cutting or blending to its pose.
#include "platform/kits/vcam/CameraBrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Each LateUpdate picks the live camera afresh, takes its State as the target, mixes that with
// blendFrom_ while a blend runs and passes the result to Apply. Apply also keeps it in lastPose_,
// where the next blend starts, so a switch in the middle of a blend goes on from the mixed pose
// without a jump. AtRest repeats the pick and the pose but changes nothing.
VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VirtualCamera::Enabled(gameObject()->world())) {
        if (!camera->isActiveAndEnabled()) continue;
        if (best == nullptr || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->activationOrder() > best->activationOrder()))
            best = camera;
    }
    return best;
}

Transform* CameraBrain::Driven() const { return driven ? driven.get() : transform(); }

void CameraBrain::Apply(const CameraPose& pose) {
    Driven()->SetPositionAndRotation(pose.position, pose.rotation);
    if (setFieldOfView) setFieldOfView(pose.fieldOfView);
    lastPose_ = pose;
    hasPose_ = true;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* best = PickLive();
    if (best == nullptr) {
        // Nothing is applied here, so the driven transform stays where it was; with live_ cleared,
        // the next camera to appear is cut to.
        live_.reset();
        blending_ = false;
        return;
    }
    if (best != live_.get()) {
        // Blend only from a pose the brain gave; the first camera is cut to.
        blending_ = blendTime > 0.f && hasPose_ && live_.raw() != nullptr;
        blendFrom_ = lastPose_;
        blendElapsed_ = 0.f;
        live_ = Ref<VirtualCamera>(best);
    }
    CameraPose target = best->State();
    if (blending_) {
        blendElapsed_ += Time::unscaledDeltaTime;
        const float t = Mathf::Clamp01(blendElapsed_ / blendTime);
        // Smoothstep, level at both ends: t = 0.25 gives 0.0625 * 2.5, about 0.156 of the way.
        const float eased = t * t * (3.f - 2.f * t);
        // On the last step target stays the camera's own pose, unmixed.
        if (t >= 1.f) {
            blending_ = false;
        } else {
            target.position = blendFrom_.position + (target.position - blendFrom_.position) * eased;
            target.rotation = Quat::Slerp(blendFrom_.rotation, target.rotation, eased);
            target.fieldOfView = Mathf::Lerp(blendFrom_.fieldOfView, target.fieldOfView, eased);
        }
    }
    Apply(target);
}

bool CameraBrain::AtRest() const {
    if (blending_) return false;
    const VirtualCamera* best = PickLive();
    if (best == nullptr) return live_.raw() == nullptr;
    if (best != live_.get() || !hasPose_) return false;
    const CameraPose target = best->State();
    // The transform is read back too, since other code may have moved it after Apply.
    const Transform* moved = Driven();
    return target.position == lastPose_.position && target.rotation == lastPose_.rotation &&
           target.fieldOfView == lastPose_.fieldOfView && moved->position() == target.position &&
           moved->rotation() == target.rotation;
}

void CameraBrain::Reflect(Reflector<CameraBrain>& r) {
    r.base<Behaviour>();
    r.field("driven", &CameraBrain::driven).field("blendTime", &CameraBrain::blendTime);
}

DEADEYE_REGISTER(CameraBrain)

}  // namespace deadeye
