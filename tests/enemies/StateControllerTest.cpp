// The action sequencer: the current action runs every frame only when it asks for it, a
// completed path moves on to the next action, and the last one ends the list.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/MoveSplineAction.h"
#include "enemies/StateController.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

class StateControllerTest : public TestWorld {
protected:
    // A character with a mover and a 2-unit path, running `actions` walk actions, the first of
    // which runs every frame when told so.
    void Build(int actions, bool firstRunsEveryFrame) {
        auto* path = GameObject::Create("Path")->AddComponent<PathContainer>();
        path->points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}};
        GameObject* character = GameObject::Create("Character");
        character->SetActive(false);
        mover = character->AddComponent<PathMover>();
        mover->speed = 4;
        controller = character->AddComponent<StateController>();
        controller->wayPointsReference.emplace_back(path);
        for (int i = 0; i < actions; ++i) {
            walks.push_back(std::make_unique<MoveSplineAction>());
            walks.back()->canCallInUpdate = i == 0 && firstRunsEveryFrame;
            controller->action.emplace_back(walks.back().get());
        }
        character->SetActive(true);
        Step();
    }

    std::vector<std::unique_ptr<MoveSplineAction>> walks;
    PathMover* mover = nullptr;
    StateController* controller = nullptr;
};

TEST_F(StateControllerTest, OnlyAnActionThatAsksForItRunsEveryFrame) {
    for (const bool everyFrame : {false, true}) {
        Build(2, everyFrame);
        EXPECT_EQ(controller->totalLengthOfTheActions, 2);
        RunFor(0.2);
        EXPECT_EQ(mover->isMoving(), everyFrame);
        EXPECT_EQ(controller->currentTask, 0);
    }
}

TEST_F(StateControllerTest, ACompletedWalkMovesOnAndTheLastActionEndsTheList) {
    Build(2, false);
    controller->OnActionComplete();
    EXPECT_EQ(controller->currentTask, 1);
    EXPECT_TRUE(mover->isMoving()) << "the next action runs at once";
    EXPECT_FALSE(Logged("All Task Complete"));
    RunFor(0.7);
    EXPECT_NEAR(mover->transform()->position().z, 2.f, 1e-3f);
    EXPECT_TRUE(Logged("All Task Complete"));
    EXPECT_EQ(controller->currentTask, 1);
}

}  // namespace
}  // namespace deadeye::test
