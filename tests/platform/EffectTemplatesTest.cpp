// The game's effect templates keep their names and play as they should: the explosion,
// muzzle flash and blood are bursts that end, the fire keeps burning.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Loads each effect template, puts a copy in a test world with a camera and runs it frame by
// frame, judging it by how many particles are alive and whether any system still plays. One
// parameterized test covers the whole table: the effect must start at once, then be over or still
// burning after the given time, and start again when hidden and shown. The helpers look at the
// effect's particle systems together, so one made of several parts is over only when the last part
// is.
struct EffectCase {
    const char* file;
    const char* root;
    bool keepsBurning;
    double over;  // seconds after which a burst has ended and its particles are gone
};

// gtest finds this by argument-dependent lookup and names the case by its file in failure messages
// instead of dumping the struct's bytes.
void PrintTo(const EffectCase& c, std::ostream* out) { *out << c.file; }

class EffectTemplatesTest : public test::TestWorld, public ::testing::WithParamInterface<EffectCase> {
protected:
    EffectTemplatesTest() { Screen::SetResolution(1280, 720, false); }

    int Particles(GameObject* effect) {
        int count = 0;
        for (ParticleSystem* system : effect->GetComponentsInChildren<ParticleSystem>()) count += system->particleCount();
        return count;
    }
    bool Playing(GameObject* effect) {
        for (ParticleSystem* system : effect->GetComponentsInChildren<ParticleSystem>())
            if (system->isPlaying()) return true;
        return false;
    }
    // Runs whole frames at sixty to the second, with half added so the cast rounds to nearest:
    // 0.05 gives 3 frames, 3.5 gives 210.
    void Draw(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Step();
            FrameBuilder::Views();
        }
    }
};

TEST_P(EffectTemplatesTest, PlaysWhenShownAndEndsOrKeepsBurning) {
    const EffectCase& c = GetParam();
    std::vector<std::string> errors;
    GameObject* prototype = world.content().Template(c.file, errors);
    ASSERT_NE(prototype, nullptr) << ::testing::PrintToString(errors);
    EXPECT_EQ(prototype->name(), c.root) << "mission layouts find it by this name";
    GameObject::Create("View")->AddComponent<Camera>();
    GameObject* effect = Instantiate(prototype, Vector3{0, 0, 20}, Quat::identity);
    ASSERT_FALSE(effect->GetComponentsInChildren<ParticleSystem>().empty());
    Draw(0.05);
    EXPECT_GT(Particles(effect), 0) << "out at once";
    EXPECT_TRUE(Playing(effect));
    Draw(c.over);
    EXPECT_EQ(Playing(effect), c.keepsBurning);
    if (c.keepsBurning) EXPECT_GT(Particles(effect), 10) << "still burning";
    else EXPECT_EQ(Particles(effect), 0) << "over";
    // The same instance is hidden and shown again; a burst had no particles left by now, so a
    // count above zero means that it restarted.
    effect->SetActive(false);
    effect->SetActive(true);
    Draw(0.05);
    EXPECT_GT(Particles(effect), 0) << "shown again, it plays again";
}

INSTANTIATE_TEST_SUITE_P(Game, EffectTemplatesTest,
                         ::testing::Values(EffectCase{"fx_explosion", "Explosion", false, 3.5},
                                           EffectCase{"fx_fire", "Fire", true, 10},
                                           EffectCase{"fx_muzzle_flash", "MuzzleFlash", false, 0.2},
                                           EffectCase{"blood", "Blood", false, 1},
                                           EffectCase{"blood_burst", "BloodBurst", false, 1}));

}  // namespace
}  // namespace deadeye
