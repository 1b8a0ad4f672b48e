// The legacy frame animation: clips by name, one at a time, ending on time.
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Checks when frame-animation clips start and end by stepping a test world and asking the
// component what is playing. Each test begins with a component holding three one-shot clips and
// one loop; the parameterised suite reuses that setup to test the end of a clip from both sides.
// Time scale and clip speed both stretch or shorten a clip's real duration.
class AnimationTest : public TestWorld {
protected:
    void SetUp() override {
        animation = GameObject::Create("Rifle")->AddComponent<Animation>();
        animation->AddClip({"Shoot", 1.f, false, 1.f});
        animation->AddClip({"Reload", 2.f, false, 1.f});
        animation->AddClip({"Idle", 0.5f, true, 1.f});
        animation->AddClip({"Kick", 1.f, false, 2.f});
    }
    Animation* animation = nullptr;
};

struct EndCase {
    const char* name;
    const char* clip;
    float timeScale;
    // The pair brackets the expected end: still playing at the first time, stopped at the second.
    double stillPlayingAt;  // seconds of real time after Play
    double stoppedBy;
};
// Cases print by name in failure messages.
inline std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }


class ClipEnds : public AnimationTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ClipEnds, AfterItsLengthInGameTime) {
    const EndCase& c = GetParam();
    Time::timeScale = c.timeScale;
    Step();
    ASSERT_TRUE(animation->Play(c.clip));
    RunFor(c.stillPlayingAt, 0.01);
    EXPECT_TRUE(animation->IsPlaying(c.clip));
    EXPECT_TRUE(animation->isPlaying());
    // Runs only the difference, so the total since Play is stoppedBy.
    RunFor(c.stoppedBy - c.stillPlayingAt, 0.01);
    EXPECT_FALSE(animation->IsPlaying(c.clip));
    EXPECT_FALSE(animation->isPlaying());
}

// The real duration is length / (time scale x clip speed): Shoot at half scale lasts 1 / 0.5 = 2 s
// and Kick at double speed 1 / 2 = 0.5 s. The margins allow for the 0.01 s steps.
INSTANTIATE_TEST_SUITE_P(Clips, ClipEnds,
                         ::testing::Values(EndCase{"OneSecond", "Shoot", 1.f, 0.98, 1.02},
                                           EndCase{"TwoSeconds", "Reload", 1.f, 1.98, 2.02},
                                           EndCase{"HalfTimeScale", "Shoot", 0.5f, 1.96, 2.04},
                                           EndCase{"DoubleClipSpeed", "Kick", 1.f, 0.48, 0.52}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, FrozenTimeHoldsTheClipAndLoopsNeverEnd) {
    animation->Play("Shoot");
    Time::timeScale = 0.f;
    RunFor(5.0);
    EXPECT_TRUE(animation->IsPlaying("Shoot"));
    Time::timeScale = 1.f;
    animation->Play("Idle");
    RunFor(3.3);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    // 3.3 s is six rounds of 0.5 s and 0.3 s into the seventh, so time() restarts with each round.
    EXPECT_NEAR(animation->time(), 0.3f, 0.02f);
}

TEST_F(AnimationTest, PlayingOneClipStopsTheOthers) {
    animation->Play("Reload");
    RunFor(0.5);
    ASSERT_TRUE(animation->Play("Shoot"));
    EXPECT_FALSE(animation->IsPlaying("Reload"));
    EXPECT_TRUE(animation->IsPlaying("Shoot"));
    // Playing the same clip again starts it over.
    RunFor(0.6);
    // 0.6 s before and 0.6 s after make 1.2 s, more than the clip's 1 s, so it can only still be
    // playing if this call restarted it.
    animation->Play("Shoot");
    RunFor(0.6);
    EXPECT_TRUE(animation->IsPlaying("Shoot"));

    animation->Stop("Reload");
    EXPECT_TRUE(animation->IsPlaying("Shoot")) << "stopping a clip that is not playing changes nothing";
    animation->Stop("Shoot");
    EXPECT_FALSE(animation->isPlaying());
    animation->Play("Idle");
    // Without a name, Stop ends whatever is playing, loops included.
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());

    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_TRUE(Logged("The animation state Missing could not be played"));
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, TheDefaultClipPlaysWheneverTheComponentIsEnabled) {
    GameObject* helicopter = GameObject::Create("Heli");
    auto* rotor = helicopter->AddComponent<Animation>();
    rotor->AddClip({"Fly", 1.f, true, 1.f});
    rotor->set_clip("Fly");
    // Disabled before its first frame, so the step below must not start the default clip.
    rotor->set_enabled(false);
    Step();
    EXPECT_FALSE(rotor->isPlaying());
    // The clip starts inside this call; no step is needed before it counts as playing.
    rotor->set_enabled(true);
    EXPECT_TRUE(rotor->IsPlaying("Fly"));
    // With this off, enabling starts nothing, but Play without a name still picks the default
    // clip.
    rotor->set_playAutomatically(false);
    rotor->Stop();
    rotor->set_enabled(false);
    rotor->set_enabled(true);
    EXPECT_FALSE(rotor->isPlaying());
    EXPECT_TRUE(rotor->Play());
    EXPECT_TRUE(rotor->IsPlaying("Fly"));
}

}  // namespace
}  // namespace deadeye::test
