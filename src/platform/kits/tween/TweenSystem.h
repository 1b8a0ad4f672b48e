// Advances every live tween once per frame, before Update, so values set by tweens are in
// place when behaviours look at them.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/kits/tween/TweenHandle.h"

namespace deadeye {

class TweenSystem : public EngineSystem {
public:
    // The current world's tween system, added on first use.
    static TweenSystem& Get();

    TweenHandle Add(std::shared_ptr<TweenState> tween);
    // Ends every tween on target; for a game object also those on its transform and components.
    void Cancel(const Object* target);
    bool IsTweening(const Object* target) const;
    std::size_t liveCount() const;

    void EarlyUpdate() override;
    // With no tween live (one still in its delay counts: its time runs), frames pass it by.
    bool Quiescent() const override { return liveCount() == 0; }
    void Shutdown() override { tweens_.clear(); }

private:
    static bool Targets(const TweenState& tween, const Object* target);
    static void Advance(TweenState& tween, float dt);
    static float Eased(const TweenState& tween, float fraction);

    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace deadeye
