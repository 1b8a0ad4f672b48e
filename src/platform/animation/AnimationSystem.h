// Advances the world's animators and legacy animations once per frame, after every
// behaviour's Update and LateUpdate, so that parameters set anywhere in a frame take effect
// in that frame whatever order the behaviours run in.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"

namespace deadeye {

class World;
class Animator;
class Animation;

class AnimationSystem : public EngineSystem {
public:
    // The world's animation system, added on first use.
    static AnimationSystem& Of(World& world);

    void Render() override;
    // Animators and animations move on with the clocks alone; an idle frame advances them as
    // a frame does, so that their times and states stay those of every frame run.
    bool Quiescent() const override { return true; }
    void PassIdleRender() override { Render(); }

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Animation* animation);
    void Remove(Animation* animation);

private:
    // Entries removed during a pass are cleared there and erased after it.
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
};

}  // namespace deadeye
