// Particle emission and flight, run when a frame is drawn.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

// The longest slice of game time a particle flies straight in; longer gaps are cut up.
constexpr float kLongestStep = 1.f / 30.f;

// Systems of every world share this list, in order of enabling; active picks out those of the
// current world.
std::vector<ParticleSystem*>& Enabled() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Each system its own sequence, all of them the same from run to run.
std::uint32_t NextSeed() {
    static std::uint32_t seed = 12345;
    // The seed goes by order of enabling: the first gets 12345, the next 12346.
    return seed++;
}

}  // namespace

void ParticleSystem::Play() {
    if (isPlaying()) return;
    playing_ = true;
    playedAt_ = Time::time;
    rateCarry_ = 0.f;
    // With particles still out, their clock stays where it was so that they fly through the time
    // since the last frame; Advance emits nothing for the part before Play.
    if (particles_.empty()) simulatedTo_ = Time::time;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// Goes by the clock alone: playing_ stays true after a one-shot system has run out, and Advance
// needs that to emit its last slice.
bool ParticleSystem::isPlaying() const { return playing_ && EmitsAt(Time::time - playedAt_); }

bool ParticleSystem::EmitsAt(double played) const { return looping || played < static_cast<double>(duration); }

float ParticleSystem::time() const {
    if (!isPlaying()) return 0.f;
    const double played = Time::time - playedAt_;
    if (!looping || duration <= 0.f) return static_cast<float>(played);
    // With a duration of 5, 12 seconds after Play gives 2.
    return static_cast<float>(std::fmod(played, static_cast<double>(duration)));
}

// The lifetime is the particle's own, but the start colour is read now, so changing it recolours
// particles already out. SizeOf treats the start size likewise.
Color ParticleSystem::ColorOf(const Particle& particle) const {
    const Color tint = colorOverLifetime.Evaluate(particle.age / particle.lifetime);
    return {startColor.r * tint.r, startColor.g * tint.g, startColor.b * tint.b, startColor.a * tint.a};
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return startSize * (sizeOverLifetime.empty() ? 1.f : sizeOverLifetime.Evaluate(particle.age / particle.lifetime));
}

void ParticleSystem::Simulate() {
    const double now = Time::time;
    // A second call at the same game time does nothing.
    if (now <= simulatedTo_) return;
    double gap = now - simulatedTo_;
    // Only the last lifetime of a long gap leaves particles alive at its end.
    const double horizon = static_cast<double>(std::max(startLifetime, 0.f)) + kLongestStep;
    // With a lifetime of 5, a gap of 60 seconds is flown only from about 5.03 seconds back, which
    // also bounds the number of steps below.
    if (gap > horizon) {
        particles_.clear();
        rateCarry_ = 0.f;
        simulatedTo_ = now - horizon;
        gap = horizon;
    }
    while (gap > 0.0) {
        const float step = static_cast<float>(std::min(gap, static_cast<double>(kLongestStep)));
        Advance(step);
        simulatedTo_ += step;
        gap -= step;
    }
    // Drops the rounding left by the float steps.
    simulatedTo_ = now;
}

// Moves and ages the old particles first, then emits, so new ones start at age 0 and the dead have
// already made room. Simulate moves simulatedTo_ on only afterwards, so here it is still the start
// of the slice.
void ParticleSystem::Advance(float seconds) {
    const Vector3 pull = gravityModifier != 0.f && !particles_.empty() ? Physics::gravity() * gravityModifier : Vec3::zero;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += pull * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    const double from = std::max(0.0, simulatedTo_ - playedAt_);
    double to = simulatedTo_ + seconds - playedAt_;
    // Ends emission exactly at the duration even when the slice runs past it.
    if (!looping) to = std::min(to, static_cast<double>(duration));
    if (to <= from) return;
    // At 10 a second a slice of 1/30 owes a third of a particle, so the carry yields one about
    // every third slice. Whole particles leave the carry even when the pool is full, so no backlog
    // bursts out later.
    rateCarry_ += rateOverTime * static_cast<float>(to - from);
    const float owed = std::floor(rateCarry_);
    rateCarry_ -= owed;
    // A rate or a burst far beyond the pool asks for no more than the pool has room for.
    const float room = static_cast<float>(std::max(0, maxParticles - particleCount()));
    const int steady = static_cast<int>(std::clamp(owed, 0.f, room));
    Emit(static_cast<int>(std::min(static_cast<double>(steady) + BurstsBetween(from, to), static_cast<double>(room))));
}

// A count of particles as a double: a very short cycle repeats a burst more often than any
// whole-number type holds.
double ParticleSystem::BurstsBetween(double from, double to) const {
    double count = 0;
    const bool repeats = looping && duration > 0.f;
    for (const Burst& burst : bursts) {
        const double at = burst.time;
        if (!repeats) {
            // The end is left out, so a burst on the border of two slices fires once, in the later
            // one.
            if (at >= from && at < to) count += std::max(0, burst.count);
            continue;
        }
        if (at >= duration) continue;
        // Cycles k whose burst time at + k * duration falls in [from, to).
        const double cycle = duration;
        // With a cycle of 5 and a burst at 1, the slice from 5.99 to 6.02 gives ceil(1.004) -
        // ceil(0.998) = 2 - 1, one burst.
        const double cycles = std::ceil((to - at) / cycle) - std::ceil((from - at) / cycle);
        count += std::max(0.0, cycles) * std::max(0, burst.count);
    }
    return count;
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, maxParticles - particleCount());
    // A lifetime of zero or less emits nothing, which also keeps the divisions by lifetime in
    // ColorOf and SizeOf sound.
    if (count <= 0 || startLifetime <= 0.f) return;
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rotation = t->rotation();
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // Draws from the cube until a point falls inside the unit ball, which spreads points evenly.
    // Points almost at the centre are redrawn because normalize needs a length.
    const auto pointInBall = [&] {
        for (;;) {
            const Vector3 p{unit(random_) * 2.f - 1.f, unit(random_) * 2.f - 1.f, unit(random_) * 2.f - 1.f};
            if (glm::dot(p, p) <= 1.f && glm::dot(p, p) > 1e-6f) return p;
        }
    };
    for (int i = 0; i < count; ++i) {
        Vector3 direction;
        if (shape == Shape::Sphere) {
            direction = glm::normalize(pointInBall());
        } else {
            // Even over the cone's cap: the cosine from the axis is uniform.
            const float cosine = 1.f - unit(random_) * (1.f - std::cos(shapeAngle * Mathf::Deg2Rad));
            const float sine = std::sqrt(std::max(0.f, 1.f - cosine * cosine));
            const float around = unit(random_) * 2.f * Mathf::PI;
            direction = rotation * Vector3{sine * std::cos(around), sine * std::sin(around), cosine};
        }
        Particle particle;
        // The offset is in world units and ignores the object's rotation and scale.
        particle.position = origin + (shapeRadius > 0.f ? pointInBall() * shapeRadius : Vec3::zero);
        particle.velocity = direction * startSpeed;
        particle.lifetime = startLifetime;
        particles_.push_back(particle);
    }
}

std::vector<ParticleSystem*> ParticleSystem::active() {
    std::vector<ParticleSystem*> found;
    if (!World::HasCurrent()) return found;
    const World* world = &World::Current();
    for (ParticleSystem* system : Enabled())
        if (&system->gameObject()->world() == world) found.push_back(system);
    return found;
}

void ParticleSystem::OnEnable() {
    Enabled().push_back(this);
    random_.seed(NextSeed());
    if (playOnAwake) Play();
}

// Clearing keeps old particles from returning on the next enable, and lets the next Play start
// their clock afresh.
void ParticleSystem::OnDisable() {
    std::erase(Enabled(), this);
    Stop();
    Clear();
}

void ParticleSystem::Burst::Reflect(Reflector<Burst>& r) { r.field("time", &Burst::time).field("count", &Burst::count); }

// Only settings are registered; the clocks, the carry and the live particles are left out.
void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
    r.base<Behaviour>();
    r.field("duration", &ParticleSystem::duration).field("looping", &ParticleSystem::looping);
    r.field("playOnAwake", &ParticleSystem::playOnAwake).field("startLifetime", &ParticleSystem::startLifetime);
    r.field("startSpeed", &ParticleSystem::startSpeed).field("startSize", &ParticleSystem::startSize);
    r.field("startColor", &ParticleSystem::startColor).field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    r.field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    r.field("gravityModifier", &ParticleSystem::gravityModifier).field("rateOverTime", &ParticleSystem::rateOverTime);
    r.field("bursts", &ParticleSystem::bursts).field("shape", &ParticleSystem::shape);
    r.field("shapeAngle", &ParticleSystem::shapeAngle).field("shapeRadius", &ParticleSystem::shapeRadius);
    r.field("maxParticles", &ParticleSystem::maxParticles);
    r.method("Play", &ParticleSystem::Play).method("Stop", &ParticleSystem::Stop).method("Clear", &ParticleSystem::Clear);
}

DEADEYE_REGISTER(ParticleSystem)

}  // namespace deadeye
