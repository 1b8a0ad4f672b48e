// The world that solves islands side by side against the library's own world: the same scenes,
// stepped alike, must give every body the same pose and speed to the last bit after every step.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "platform/IslandSceneRig.h"

namespace deadeye::test {

// GoogleTest finds this overload by argument-dependent lookup, so it sits outside the unnamed
// namespace below. With it a failing parameter is shown by its scene name and not as a dump of
// bytes.
void PrintTo(const IslandScene& scene, std::ostream* out) { *out << scene.name; }

namespace {

constexpr int kSteps = 400;

// Compares the three scalars in use and leaves out the fourth, which is padding. Unlike ==, this
// tells 0.0 from -0.0 and takes two NaNs with equal bits as the same.
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0; }

// What differs between the two worlds' bodies, or nothing.
std::string Difference(const IslandSceneRig& reference, const IslandSceneRig& shared) {
    // Bodies are paired by index, so both rigs must create them in the same order.
    for (std::size_t i = 0; i < reference.Bodies().size(); ++i) {
        const btRigidBody& a = *reference.Bodies()[i];
        const btRigidBody& b = *shared.Bodies()[i];
        const btMatrix3x3& ra = a.getWorldTransform().getBasis();
        const btMatrix3x3& rb = b.getWorldTransform().getBasis();
        const bool same = SameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()) &&
                          SameBits(ra[0], rb[0]) && SameBits(ra[1], rb[1]) && SameBits(ra[2], rb[2]) &&
                          SameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
                          SameBits(a.getAngularVelocity(), b.getAngularVelocity()) &&
                          a.getActivationState() == b.getActivationState();
        if (!same) return "body " + std::to_string(i);
    }
    return "";
}

class BulletIslandWorldTest : public testing::TestWithParam<IslandScene> {};

TEST_P(BulletIslandWorldTest, StepsAsTheLibrarySolvingAloneDoes) {
    const IslandScene& scene = GetParam();
    // Both rigs come from the same scene and differ in the second argument alone, so a difference
    // in the result comes from how the islands are solved.
    IslandSceneRig reference(scene, -1);
    IslandSceneRig shared(scene, 3);
    int mostAwake = 0;
    for (int step = 1; step <= kSteps; ++step) {
        reference.Step();
        shared.Step();
        // The peak over the whole run is kept, because islands can merge or fall asleep later.
        mostAwake = std::max(mostAwake, reference.AwakeIslands());
        const std::string difference = Difference(reference, shared);
        // Stops at the first step that differs, since each later step would start from unlike
        // states.
        ASSERT_EQ(difference, "") << "after step " << step;
    }
    // Without two islands awake at once the comparison would pass without testing any sharing.
    EXPECT_GE(mostAwake, 2) << "the scene never had islands to share out";
}

IslandScene Scene(const char* name) {
    IslandScene scene;
    scene.name = name;
    return scene;
}

// Takes the scene by value, so each change lands on its own copy.
IslandScene With(IslandScene scene, auto change) {
    change(scene);
    return scene;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BulletIslandWorldTest,
    testing::Values(
        Scene("ApartOnTheGround"),
        With(Scene("TwoOnASlidingSlab"), [](IslandScene& s) { s.platform = true; }),
        With(Scene("FallingOntoEachOther"), [](IslandScene& s) { s.spacing = 0.3f; s.stagger = 1.2f; }),
        With(Scene("StartingSunkIn"), [](IslandScene& s) { s.chains = 4; s.sunk = 0.12f; }),
        With(Scene("BesideStillPairs"), [](IslandScene& s) { s.chains = 3; s.stillPairs = 3; }),
        With(Scene("EachIslandAlone"), [](IslandScene& s) { s.batchSize = 1; s.stillPairs = 2; }),
        With(Scene("SeveralBatches"), [](IslandScene& s) { s.chains = 14; s.stillPairs = 2; s.platform = true; }),
        With(Scene("OneJointAskingMorePasses"), [](IslandScene& s) { s.longJoint = 25; s.stillPairs = 1; })),
    [](const testing::TestParamInfo<IslandScene>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadeye::test
