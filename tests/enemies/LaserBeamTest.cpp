// The laser gunner's beam: its line runs from the beam's object along its forward direction
// once every update of the frame has moved things.
#include <gtest/gtest.h>

#include "enemies/LaserBeam.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Moves its object each Update, as a walking or turning gunner does.
class Walker : public Behaviour {
public:
    // The step is one unit per frame whatever the frame time, so the expected position depends
    // only on the number of frames.
    void Update() override { transform()->set_position(transform()->position() + Vector3{0, 0, 1}); }
};

class LaserBeamTest : public test::TestWorld {};

TEST_F(LaserBeamTest, TheTemplateIsAThinRedLineWithItsBeam) {
    std::vector<std::string> errors;
    GameObject* laser = world.content().Template("laser_beam", errors);
    ASSERT_NE(laser, nullptr) << ::testing::PrintToString(errors);
    EXPECT_EQ(laser->name(), "Laser");
    const auto* line = laser->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(laser->GetComponent<LaserBeam>(), nullptr);
    EXPECT_GT(line->color().r, 0.9f);
    EXPECT_LT(line->color().g + line->color().b, 0.1f);
    EXPECT_GT(line->width, 0.f);
    EXPECT_LE(line->width, 0.1f);
}

TEST_F(LaserBeamTest, TheLineRunsFromTheObjectToItsForwardDirectionTimes5000AfterTheUpdates) {
    std::vector<std::string> errors;
    GameObject* gunner = GameObject::Create("Gunner");
    gunner->transform()->set_position({3, 2, 1});
    gunner->transform()->set_rotation(Quat::Euler(0, 90, 0));  // facing +X
    gunner->AddComponent<Walker>();
    GameObject* laser = Instantiate(world.content().Template("laser_beam", errors), gunner->transform());
    ASSERT_NE(laser, nullptr) << ::testing::PrintToString(errors);
    // The offset lies along the up axis, which the gunner's turn leaves alone, so the beam starts
    // at (3, 3, 1) and moves along Z with the walker.
    laser->transform()->set_localPosition({0, 1, 0});
    auto* line = laser->GetComponent<LineRenderer>();
    // Emptying the line makes the beam supply both points itself, whatever the template came with.
    line->positions.clear();
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Step();
        ASSERT_EQ(line->positionCount(), 2) << "a line of no points is given two";
        const Vector3 start = line->GetPosition(0), end = line->GetPosition(1);
        // After the first frame the start must have Z 2. A beam that read its position before the
        // walker moved would still give 1 and fail.
        EXPECT_NEAR(glm::length(start - Vector3(3, 3, 1 + frame)), 0.f, 1e-4f) << "where the walker stands this frame";
        // An end offset by the object would be near (5003, 3, 2) in the first frame. The tolerance
        // is looser than for the start because float rounding grows with a length of 5000.
        EXPECT_NEAR(glm::length(end - Vector3(5000, 0, 0)), 0.f, 1e-2f) << "the direction times 5000, not offset by the object";
    }
}

TEST_F(LaserBeamTest, ABeamWithoutALineDoesNothing) {
    // Three frames without a line renderer must pass without a single log line, so a missing line
    // is a quiet case and not an error.
    GameObject::Create("Bare")->AddComponent<LaserBeam>();
    Step(1.0 / 60.0, 3);
    EXPECT_TRUE(LogLines().empty()) << ::testing::PrintToString(LogLines());
}

}  // namespace
}  // namespace deadeye
