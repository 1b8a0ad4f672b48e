// The per-frame animation pass.
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace deadeye {

// Lists the enabled animators and legacy animations of a world and advances them once per Render,
// animations first. Remove only nulls an entry, so positions hold still while a pass is running,
// and Render erases the nulls at its end.
AnimationSystem& AnimationSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<AnimationSystem>()) return *existing;
    return world.AddSystem<AnimationSystem>();
}

void AnimationSystem::Render() {
    const float delta = Time::deltaTime;
    // Ones added during the pass wait for the next frame.
    const std::size_t animations = animations_.size();
    // Walked by index because an Add during Advance may reallocate the vector.
    for (std::size_t i = 0; i < animations; ++i)
        if (animations_[i] != nullptr) animations_[i]->Advance();
    const std::size_t animators = animators_.size();
    for (std::size_t i = 0; i < animators; ++i)
        if (animators_[i] != nullptr) animators_[i]->Advance(delta);
    std::erase(animations_, nullptr);
    std::erase(animators_, nullptr);
}

void AnimationSystem::Add(Animator* animator) {
    // An animator removed and added again within one pass finds its old entry nulled, so it gets a
    // new one at the end and waits for the next frame.
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    std::replace(animators_.begin(), animators_.end(), animator, static_cast<Animator*>(nullptr));
}

void AnimationSystem::Add(Animation* animation) {
    if (std::find(animations_.begin(), animations_.end(), animation) == animations_.end()) animations_.push_back(animation);
}

void AnimationSystem::Remove(Animation* animation) {
    std::replace(animations_.begin(), animations_.end(), animation, static_cast<Animation*>(nullptr));
}

}  // namespace deadeye
