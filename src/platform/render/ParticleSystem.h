// A small particle system: fire, smoke, debris, muzzle flashes, blood. While it plays it
// emits particles at a steady rate and in bursts at set times of each cycle of `duration`
// seconds (game time), from its object's position, in random directions (a sphere) or
// within a cone about its forward axis. Each particle flies at the start speed under a share
// of gravity, and its colour and size follow the gradient and curve over its life; particles
// live in world space, so a moving emitter leaves a trail. Drawn as camera-facing quads,
// blended, on its object's layer.
//
// Particles are simulated only when a frame is drawn (FrameBuilder calls Simulate): the
// system has no per-frame hook, so without a render device it costs nothing and never keeps
// the world from being idle. What game code sees (isPlaying, time) comes from the game clock
// alone and is the same with or without drawing. The system draws from its own random
// generator, so drawing never changes the rolls of the game.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/kits/tween/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/Gradient.h"

namespace deadeye {

template <class T> class Reflector;

class ParticleSystem : public Behaviour {
public:
    struct Burst {
        float time = 0.f;  // seconds into each cycle
        int count = 10;

        static void Reflect(Reflector<Burst>& r);
    };
    enum class Shape : int { Sphere = 0, Cone = 1 };
    struct Particle {
        Vector3 position{0.f};  // world space
        Vector3 velocity{0.f};  // world units per second
        float age = 0.f;        // seconds
        float lifetime = 1.f;
    };

    float duration = 5.f;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;  // plays each time it is enabled
    float startLifetime = 5.f;
    float startSpeed = 5.f;  // world units per second
    float startSize = 1.f;   // world units across
    Color startColor = Color::white();
    Gradient colorOverLifetime;       // times the start colour, over life 0 to 1
    AnimationCurve sizeOverLifetime;  // times the start size, over life 0 to 1; empty: 1
    float gravityModifier = 0.f;      // share of the physics gravity
    float rateOverTime = 10.f;        // particles per second
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float shapeAngle = 25.f;   // degrees from the forward axis, for a cone
    float shapeRadius = 0.f;   // particles start within this distance of the object
    int maxParticles = 1000;

    // Starts a cycle from its beginning; a system already playing plays on.
    void Play();
    // Stops emitting; the particles already out live their lives.
    void Stop();
    // Removes every particle.
    void Clear();
    // From Play until Stop, or until `duration` has run out for one that does not loop.
    bool isPlaying() const;
    // Seconds into the current cycle while playing.
    float time() const;

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The colour and size of a particle at its age.
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    // Brings the particles up to the current game time.
    void Simulate();

    // Enabled systems on active objects of the current world.
    static std::vector<ParticleSystem*> active();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<ParticleSystem>& r);

private:
    // Whether the emitter still emits at `played` seconds after Play.
    bool EmitsAt(double played) const;
    void Advance(float seconds);
    void Emit(int count);
    double BurstsBetween(double from, double to) const;

    bool playing_ = false;
    double playedAt_ = 0.0;      // game time of Play
    double simulatedTo_ = 0.0;   // game time the particles stand at
    double emittedTo_ = 0.0;     // seconds after Play that emission has covered
    float rateCarry_ = 0.f;      // part of a particle owed by the steady rate
    std::vector<Particle> particles_;
    std::minstd_rand random_;
};

}  // namespace deadeye
