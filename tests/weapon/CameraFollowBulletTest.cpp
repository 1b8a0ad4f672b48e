// The bullet camera rig: one of its sequences is picked per scene and given to the director.
#include <gtest/gtest.h>

#include <memory>

#include "BulletCameraRig.h"
#include "platform/math/Random.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Checks how the bullet camera picks a sequence, hands it to its director, plays it and returns to
// its start pose. Rig seeds the random generator, builds the camera with a chosen number of
// sequences and runs one frame, in which the pick is made. The seed must therefore be set before
// that frame, and the same seed gives the same pick.
class CameraFollowBulletTest : public TestWorld {
protected:
    CameraFollowBullet* Rig(std::uint64_t seed, std::size_t sequences = 2) {
        Random::InitState(seed);
        GameObject* object = GameObject::Create("BulletCamera");
        object->transform()->set_position({1.f, 2.f, 3.f});
        object->transform()->set_eulerAngles({0.f, 90.f, 0.f});
        auto* director = object->AddComponent<PlayableDirector>();
        director->playOnAwake = false;
        auto* follower = object->AddComponent<CameraFollowBullet>();
        // Counts from the current size, so the list is filled up to the wanted number. With 1, the
        // pick of index 1 has no entry.
        for (std::size_t i = follower->KillShotAnimations.size(); i < sequences; ++i) {
            assets.push_back(std::make_unique<SequenceAsset>());
            follower->KillShotAnimations.push_back(assets.back().get());
        }
        Step();
        return follower;
    }

    // Owns the sequences. The follower is given plain addresses, so these have to stay alive while
    // a rig is in use.
    std::vector<std::unique_ptr<SequenceAsset>> assets;
};

TEST_F(CameraFollowBulletTest, DirectorGetsThePickedSequence) {
    int second = 0;
    constexpr int kScenes = 2000;
    for (int scene = 0; scene < kScenes; ++scene) {
        // Each round has its own seed, so the 2000 picks differ but repeat exactly from run to
        // run.
        CameraFollowBullet* follower = Rig(static_cast<std::uint64_t>(scene) + 1);
        ASSERT_TRUE(follower->CurrentAnimation == 0 || follower->CurrentAnimation == 1);
        ASSERT_EQ(follower->playableDirector->playableAsset.get(),
                  follower->KillShotAnimations[static_cast<std::size_t>(follower->CurrentAnimation)].get());
        // The pick is 0 or 1, so the sum is the number of times the second sequence was chosen.
        second += follower->CurrentAnimation;
        Object::Destroy(follower->gameObject());
        Step();
    }
    // 49 draws in 100 pick the second sequence.
    EXPECT_NEAR(static_cast<double>(second) / kScenes, 0.49, 0.04);
}

TEST_F(CameraFollowBulletTest, MissingSequenceLeavesTheDirectorAlone) {
    // Tries seeds 1 to 39 until one picks index 1, which is missing from this one-entry list.
    // Finding it ends the test; the failure at the bottom is reached when no seed did.
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        CameraFollowBullet* follower = Rig(seed, 1);
        if (follower->CurrentAnimation == 1) {
            EXPECT_EQ(follower->playableDirector->playableAsset.get(), nullptr);
            return;
        }
        Object::Destroy(follower->gameObject());
        Step();
    }
    FAIL() << "no scene picked the second sequence";
}

TEST_F(CameraFollowBulletTest, ResetPutsTheRigBackWhereItStarted) {
    CameraFollowBullet* follower = Rig(7);
    // Both position and angles are changed, so a reset that restored just one of them would fail.
    follower->transform()->set_position({9.f, 9.f, 9.f});
    follower->transform()->set_eulerAngles({10.f, 0.f, 0.f});
    follower->ResetAll();
    EXPECT_LT(Vec3::Distance(follower->transform()->position(), Vector3(1.f, 2.f, 3.f)), 1e-5f);
    EXPECT_NEAR(follower->transform()->eulerAngles().y, 90.f, 1e-3f);
    EXPECT_NEAR(follower->transform()->eulerAngles().x, 0.f, 1e-3f);
}

TEST_F(CameraFollowBulletTest, PlayTimePlaysTheDirector) {
    CameraFollowBullet* follower = Rig(3);
    EXPECT_NE(follower->playableDirector->state(), PlayState::Playing);
    follower->PlayTime(nullptr);
    EXPECT_EQ(follower->playableDirector->state(), PlayState::Playing);
}

}  // namespace
}  // namespace deadeye::test
