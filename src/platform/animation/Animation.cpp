// Playing legacy clips by name.
#include "platform/animation/Animation.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Plays one clip at a time, held as an index into clips_ with -1 for none. Play notes the game
// time, and Advance works out the clip's time from that start instead of summing frame deltas.
// Enabling registers the component with the world's AnimationSystem, which drives Advance;
// disabling or destroying it unregisters it, so the system keeps no pointer to a dead component.
Animation::~Animation() {
    if (system_ != nullptr) system_->Remove(this);
}

int Animation::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animation::AddClip(const AnimationClip& clip) {
    const int index = IndexOf(clip.name);
    // Replacing in place keeps playing_ valid: a clip that is playing carries on with the new
    // length and speed.
    if (index >= 0) clips_[static_cast<std::size_t>(index)] = clip;
    else clips_.push_back(clip);
}

bool Animation::Play(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Line("The animation state ", name, " could not be played because it couldn't be found!");
        return false;
    }
    playing_ = index;
    startedAt_ = Time::time;
    time_ = 0.f;
    return true;
}

void Animation::Stop() { playing_ = -1; }

void Animation::Stop(const std::string& name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::Advance() {
    if (playing_ < 0) return;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(playing_)];
    // Started at 10 s with speed 2, a clip is 3 s in at game time 11.5. A speed changed while
    // playing also rescales the time already passed.
    time_ = static_cast<float>(Time::time - startedAt_) * clip.speed;
    if (clip.loop) {
        // With length 2, a time of 5 wraps to 1; a loop without length is left unwrapped.
        if (clip.length > 0.f) time_ = Mathf::Repeat(time_, clip.length);
    } else if (time_ >= clip.length) {
        Stop();
    }
}

void Animation::OnEnable() {
    system_ = &AnimationSystem::Of(gameObject()->world());
    system_->Add(this);
    // An empty default name is skipped here, which avoids logging a missing clip.
    if (playAutomatically_ && !defaultClip_.empty()) Play();
}

void Animation::OnDisable() {
    if (system_ != nullptr) system_->Remove(this);
    system_ = nullptr;
}

void Animation::Reflect(Reflector<Animation>& r) {
    r.base<Behaviour>();
    r.field("clips", &Animation::clips_);
    r.field("clip", &Animation::defaultClip_);
    r.field("playAutomatically", &Animation::playAutomatically_);
    r.method("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
    r.method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

DEADEYE_REGISTER(Animation)

}  // namespace deadeye
