// The per-frame advance of tweens: delay, cycles, easing, completion and target liveness.
#include "platform/kits/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace deadeye {

TweenSystem& TweenSystem::Get() {
    World& world = World::Current();
    if (auto* system = world.GetSystem<TweenSystem>()) return *system;
    return world.AddSystem<TweenSystem>();
}

TweenHandle TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    tween->delay = std::max(0.f, tween->delay);
    tween->duration = std::max(0.f, tween->duration);
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

bool TweenSystem::Targets(const TweenState& tween, const Object* target) {
    const Object* own = tween.target.get();
    if (own == nullptr || target == nullptr) return false;
    if (own == target) return true;
    auto* component = dynamic_cast<const Component*>(own);
    return component != nullptr && component->gameObject() == target;
}

void TweenSystem::Cancel(const Object* target) {
    for (auto& tween : tweens_)
        if (!tween->finished && Targets(*tween, target)) tween->finished = true;
}

bool TweenSystem::IsTweening(const Object* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const auto& tween) { return !tween->finished && Targets(*tween, target); });
}

std::size_t TweenSystem::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) { return !tween->finished; }));
}

void TweenSystem::EarlyUpdate() {
    // Tweens started by a completion call wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> tween = tweens_[i];
        if (tween->finished) continue;
        if (tween->hasTarget && !tween->target) {
            tween->finished = true;
            continue;
        }
        Advance(*tween, tween->ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    std::erase_if(tweens_, [](const auto& tween) { return tween->finished; });
}

float TweenSystem::Eased(const TweenState& tween, float fraction) {
    return tween.curve ? tween.curve->Evaluate(fraction) : Ease::Evaluate(tween.ease, fraction);
}

void TweenSystem::Advance(TweenState& tween, float dt) {
    tween.elapsed += dt;
    if (tween.elapsed < tween.delay) return;
    if (!tween.started) {
        tween.started = true;
        if (tween.begin) tween.begin();
    }
    // A ping-pong tween runs every second cycle backwards.
    auto backwards = [&tween](int cycle) { return tween.loop == TweenLoop::PingPong && cycle % 2 == 1; };
    float intoCycle = tween.elapsed - tween.delay;
    if (tween.duration <= 0.f || intoCycle >= tween.duration) {
        // Every cycle that ended in this step is counted at once, so a cycle far shorter than
        // the step (or than the float resolution of the time so far) costs no more than one.
        const double passed =
            tween.duration > 0.f ? std::floor(static_cast<double>(intoCycle) / static_cast<double>(tween.duration)) : 1.0;
        if (tween.cycles > 0 && passed >= static_cast<double>(tween.cycles - tween.cyclesDone)) {
            // The last cycle ends exactly on its end value, whatever the ease does there.
            tween.cyclesDone = tween.cycles;
            tween.finished = true;
            tween.apply(backwards(tween.cycles - 1) ? 0.f : 1.f);
            if (tween.onComplete) tween.onComplete();
            return;
        }
        // Looping for ever, only the parity of the count matters (for ping-pong).
        const int ended = tween.cyclesDone;
        const int whole = static_cast<int>(tween.cycles > 0 ? passed : std::fmod(passed, 2.0));
        tween.cyclesDone = tween.cycles > 0 ? ended + whole : (ended + whole) % 2;
        if (tween.duration <= 0.f) {
            // A looping tween of no length completes one cycle per frame.
            tween.apply(backwards(ended) ? 0.f : 1.f);
            return;
        }
        intoCycle = static_cast<float>(std::fmod(static_cast<double>(intoCycle), static_cast<double>(tween.duration)));
        tween.elapsed = tween.delay + intoCycle;
    }
    const float fraction = intoCycle / tween.duration;
    tween.apply(Eased(tween, backwards(tween.cyclesDone) ? 1.f - fraction : fraction));
}

}  // namespace deadeye
