// Particle systems: emission by rate and bursts over their cycles, flight and looks over
// their life in the gathered frame, and nothing at all to do while no device draws.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Steps a world with particle systems in it and checks the particle counts, their positions or the
// vertices of a gathered frame. AddSystem makes a quiet system, the test then sets the rate,
// bursts and looks it needs, and Play advances time. Gathering a frame through
// FrameBuilder::Views() is what brings the particles up to date, so the tests differ on purpose in
// whether they gather after each step, once at the end or not at all.
class ParticleSystemTest : public test::TestWorld {
protected:
    ParticleSystemTest() { Screen::SetResolution(1280, 720, false); }

    // A system of still particles that live long, emitting only what a case asks for.
    ParticleSystem* AddSystem(const Vector3& position = {0, 0, 10}) {
        auto* system = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
        system->transform()->set_position(position);
        system->startSpeed = 0;
        // No test plays for as long as 100 s, so unless a test shortens the lifetime no particle
        // dies and the count equals what was emitted.
        system->startLifetime = 100;
        system->rateOverTime = 0;
        return system;
    }
    // Steps frames of 1/60 s for `seconds`, gathering a frame after each when `drawn`.
    void Play(double seconds, bool drawn = true) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just
        // under a whole number, such as 71.99, still gives 72 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Step();
            if (drawn) FrameBuilder::Views();
        }
    }
};

TEST_F(ParticleSystemTest, BurstsRepeatEachCycleOfALoopAndTheRateEmitsSteadily) {
    struct Case {
        const char* name;
        bool looping;
        float rate;
        int expected;  // after 1.2 s of a 0.5 s cycle with 4 particles at 0.1 s of it
    };
    // In 1.2 s the loop reaches its burst at 0.1, 0.6 and 1.1 s, which makes 3 x 4 = 12 particles;
    // without looping only the first 4 come. A rate of 20 adds 20 x 1.2 = 24 when looping, but 20
    // x 0.5 = 10 when emission ends with the single cycle.
    for (const Case c : {Case{"looping", true, 0, 12}, Case{"once", false, 0, 4}, Case{"steady rate, once", false, 20, 4 + 10},
                         Case{"steady rate, looping", true, 20, 12 + 24}}) {
        // Both ways must give the same count: a system gathered only at the end has to catch up on
        // all the bursts and emission of the time in between.
        for (bool everyFrame : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (everyFrame ? ", drawn every frame" : ", drawn once at the end"));
            ParticleSystem* system = AddSystem();
            system->duration = 0.5f;
            system->looping = c.looping;
            system->rateOverTime = c.rate;
            system->bursts = {{0.1f, 4}};
            Step();  // enabled and playing from this frame's time
            Play(1.2, everyFrame);
            if (!everyFrame) FrameBuilder::Views();
            // Bursts are counted exactly. A rate may be one particle off, depending on where the
            // frame times fall.
            EXPECT_NEAR(system->particleCount(), c.expected, c.rate > 0 ? 1 : 0);
            Object::Destroy(system->gameObject());
        }
    }
}

TEST_F(ParticleSystemTest, ARateOrBurstFarBeyondThePoolFillsThePoolAndNoMore) {
    struct Case {
        const char* name;
        float rate;
        float duration;  // of a looping cycle
        int burstCount;  // at the start of each cycle
    };
    // Each case would overflow or hang a plain count. The rate is close to the largest float, a
    // single frame of 1/60 s holds more than 1e28 cycles of 1e-30 s, and the burst is the largest
    // int, so adding even two of them goes past its range.
    for (const Case c : {Case{"a huge rate", 3e38f, 5, 0}, Case{"a cycle far too short", 0, 1e-30f, 1},
                         Case{"a huge burst, repeated", 0, 0.1f, 2147483647}}) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = AddSystem();
        system->maxParticles = 50;
        system->rateOverTime = c.rate;
        system->duration = c.duration;
        system->bursts = {{0, c.burstCount}};
        Step();
        Play(0.5);
        EXPECT_EQ(system->particleCount(), 50);
        Object::Destroy(system->gameObject());
    }
}

TEST_F(ParticleSystemTest, AnEmitterThatDoesNotLoopStopsAtItsDurationAndItsParticlesLiveTheirLives) {
    ParticleSystem* system = AddSystem();
    system->looping = false;
    system->duration = 0.5f;
    system->startLifetime = 1;
    system->rateOverTime = 30;
    Step();
    EXPECT_TRUE(system->isPlaying());
    Play(0.4);
    EXPECT_TRUE(system->isPlaying());
    // The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(system->time(), 0.4f, 0.02f);
    Play(0.2);
    EXPECT_FALSE(system->isPlaying()) << "its duration has run out";
    // 30 per second for 0.5 s makes 15. Only about 0.6 s have passed, so none has reached its
    // lifetime of 1 s yet.
    EXPECT_NEAR(system->particleCount(), 15, 1);
    // This brings the clock to about 1.6 s, past the 1.5 s at which a particle emitted at the very
    // end of the duration dies.
    Play(1.0);
    EXPECT_EQ(system->particleCount(), 0) << "each lived one second";
    system->Play();
    EXPECT_TRUE(system->isPlaying()) << "played again from the start";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayingAgainStartsAFreshCycle) {
    ParticleSystem* system = AddSystem();
    system->rateOverTime = 60;
    Play(0.5);
    const int out = system->particleCount();
    // Half a second at 60 per second gives about 30; the bound leaves room for the frame in which
    // the system starts.
    EXPECT_GT(out, 25);
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    Play(0.5);
    EXPECT_EQ(system->particleCount(), out) << "the particles out live on";
    system->Play();
    Play(0.5);
    EXPECT_GT(system->particleCount(), out + 25);
    system->gameObject()->SetActive(false);
    EXPECT_EQ(system->particleCount(), 0) << "hidden with its object";
    // Set while the object is inactive, so that the enabling on the next line is what reads it.
    system->playOnAwake = false;
    system->gameObject()->SetActive(true);
    EXPECT_FALSE(system->isPlaying()) << "plays on enable only when asked to";
    system->playOnAwake = true;
    system->gameObject()->SetActive(false);
    system->gameObject()->SetActive(true);
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesAreQuadsFacingTheCameraInTheirColourAndSizeOverLife) {
    Camera* camera = GameObject::Create("View")->AddComponent<Camera>();
    // The camera looks along +X at a particle at x = 0, so its quad must lie in the plane x = 0
    // and spread over y and z.
    camera->transform()->set_position({-20, 0, 10});
    camera->transform()->set_rotation(Quat::Euler(0, 90, 0));  // looking along +X
    ParticleSystem* system = AddSystem({0, 0, 10});
    system->bursts = {{0, 1}};
    system->startLifetime = 2;
    system->startSize = 1;
    system->startColor = {1, 0.5f, 0.5f, 1};
    // The curve colour multiplies the start colour. Half way it is (0.5, 1, 1, 0.5), and times (1,
    // 0.5, 0.5, 1) that gives 0.5 in each channel.
    system->colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {0, 1, 1, 0}}};
    // Grows from 1 to 3 times the start size, so it is 2 at half the lifetime.
    system->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 3);
    Step();
    // No frame is gathered on the way, so the call to Views() below has to carry the particle
    // through the whole second at once.
    Play(1.0, false);
    const auto views = FrameBuilder::Views();
    // One particle is a quad of two triangles, six vertices in all.
    ASSERT_EQ(views[0].particles.size(), 6u);
    const Color expected{0.5f, 0.5f, 0.5f, 0.5f};  // half way through its life
    float lowY = 1e9f, highY = -1e9f, lowZ = 1e9f, highZ = -1e9f;
    for (const EffectVertex& v : views[0].particles) {
        EXPECT_NEAR(v.position.x, 0.f, 1e-4f) << "in the plane facing the camera";
        lowY = std::min(lowY, v.position.y), highY = std::max(highY, v.position.y);
        lowZ = std::min(lowZ, v.position.z), highZ = std::max(highZ, v.position.z);
        EXPECT_NEAR(v.color.r, expected.r, 0.02f);
        EXPECT_NEAR(v.color.g, expected.g, 0.02f);
        EXPECT_NEAR(v.color.a, expected.a, 0.02f);
        // With corners at plus or minus 1 on both axes, the absolute values add up to exactly 2.
        EXPECT_EQ(std::abs(v.spot.x) + std::abs(v.spot.y), 2.f) << "each corner of the round spot's square";
    }
    EXPECT_NEAR(highY - lowY, 2.f, 0.05f) << "twice the start size at half its life";
    EXPECT_NEAR(highZ - lowZ, 2.f, 0.05f);
}

TEST_F(ParticleSystemTest, ParticlesFlyUnderTheirShareOfGravityAndTheFarthestIsDrawnFirst) {
    GameObject::Create("View")->AddComponent<Camera>();
    ParticleSystem* falling = AddSystem({0, 0, 10});
    falling->bursts = {{0, 1}};
    falling->gravityModifier = 1;
    // Created after the nearer system, so drawing in order of creation would put it last and fail
    // the check below.
    ParticleSystem* far = AddSystem({0, 50, 200});
    far->bursts = {{0, 1}};
    Step();
    Play(1.0);
    ASSERT_EQ(falling->particleCount(), 1);
    // From rest, half of 9.81 times one second squared is about 4.9; the tolerance allows for
    // stepping in whole frames.
    EXPECT_NEAR(falling->particles()[0].position.y, -4.9f, 0.3f) << "a second's fall";
    const auto views = FrameBuilder::Views();
    ASSERT_EQ(views[0].particles.size(), 12u);
    EXPECT_NEAR(views[0].particles[0].position.z, 200.f, 1.f) << "the far one first";
}

TEST_F(ParticleSystemTest, WithoutADeviceThatDrawsNothingIsSimulatedAndTheWorldStaysIdle) {
    world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
    ParticleSystem* system = AddSystem();
    system->looping = false;
    system->duration = 2;
    system->rateOverTime = 100;
    system->bursts = {{0, 50}};
    Step();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(world.NextFrameIdle(1.0 / 60.0)) << "a playing system keeps no frame busy";
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(world.NextFrameIdle(1.0 / 60.0));
        // Sixty skipped frames move the world on by 1 s without a normal step. With the 1.1 s
        // played below this passes the duration of 2 s, so the system has to count skipped time as
        // well.
        world.SkipIdleFrame(1.0 / 60.0);
    }
    EXPECT_EQ(system->particleCount(), 0) << "no particle was made";
    EXPECT_TRUE(system->isPlaying());
    Play(1.1, false);
    EXPECT_FALSE(system->isPlaying()) << "its duration ran out all the same";
}

TEST_F(ParticleSystemTest, DrawingParticlesLeavesTheGamesRandomRollsAsTheyWere) {
    GameObject::Create("View")->AddComponent<Camera>();
    ParticleSystem* system = AddSystem();
    system->startSpeed = 5;
    system->shape = ParticleSystem::Shape::Sphere;
    system->shapeRadius = 1;
    system->bursts = {{0, 200}};
    // Seeding twice with the same number makes the next roll equal to `first` again, unless
    // something rolls in between. The sphere shape and the speed give the particles varied places
    // and directions, which would use up rolls if they came from this generator.
    Random::InitState(7);
    const float first = Random::value();
    Random::InitState(7);
    Play(0.2);
    // Without this check the comparison below would also pass if no particle had been made.
    ASSERT_EQ(system->particleCount(), 200);
    EXPECT_EQ(Random::value(), first);
}

}  // namespace
}  // namespace deadeye
