// A vehicle's wheels turn while its mover drives it and stand while the mover is paused,
// stopped, switched off or at the end of its path.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/TyreRotation.h"
#include "enemies/VehicleWheels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// The fixture builds a truck with a mover on a straight 20-unit path and two spinning wheels as
// its children. The tests command only the mover and judge the outcome by the wheels' rotations.
// Turning steps three frames itself, so each question about the wheels also moves the simulation
// on.
class VehicleWheelsTest : public test::TestWorld {
protected:
    VehicleWheelsTest() {
        GameObject* route = GameObject::Create("Route");
        path = route->AddComponent<PathContainer>();
        path->points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 20.f}};
        GameObject* vehicle = GameObject::Create("Truck");
        vehicle->SetActive(false);
        mover = vehicle->AddComponent<PathMover>();
        mover->pathContainer = Ref<PathContainer>(path);
        mover->speed = 4;
        wheels = vehicle->AddComponent<VehicleWheels>();
        wheels->mover = Ref<PathMover>(mover);
        for (const char* name : {"WheelL", "WheelR"}) {
            GameObject* wheel = GameObject::Create(name, vehicle->transform());
            auto* spin = wheel->AddComponent<TyreRotation>();
            // 500 times 1 degree about Y is 500 degrees per second, or about 25 over the three
            // frames that Turning steps, far above its 1 degree threshold.
            spin->speed = 500;
            spin->rotationAngle = {0.f, 1.f, 0.f};
            wheels->wheels.emplace_back(spin);
        }
        vehicle->SetActive(true);
    }

    // Whether every wheel turned over the next few frames.
    bool Turning() {
        std::vector<Quaternion> before;
        // Local rotations leave out any turning of the vehicle itself along its path.
        for (const auto& wheel : wheels->wheels) before.push_back(wheel->transform()->localRotation());
        Step(1.0 / 60, 3);
        // If some wheels turn and others stand, both flags end up false and the check below fails.
        bool all = true, none = true;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const bool turned = Quat::Angle(wheels->wheels[i]->transform()->localRotation(), before[i]) > 1.f;
            all = all && turned;
            none = none && !turned;
        }
        EXPECT_TRUE(all || none) << "the wheels of one vehicle turn together";
        return all;
    }

    PathContainer* path = nullptr;
    PathMover* mover = nullptr;
    VehicleWheels* wheels = nullptr;
};

TEST_F(VehicleWheelsTest, TheWheelsTurnOnlyWhileTheMoverDrivesTheVehicle) {
    struct Case {
        const char* what;
        std::function<void(PathMover&)> halt;
        std::function<void(PathMover&)> goOn;
    };
    const Case cases[] = {
        {"paused", [](PathMover& m) { m.Pause(); }, [](PathMover& m) { m.Resume(); }},
        {"stopped", [](PathMover& m) { m.Stop(); }, [](PathMover& m) { m.StartMove(); }},
        {"switched off", [](PathMover& m) { m.set_enabled(false); }, [](PathMover& m) { m.set_enabled(true); }},
    };
    EXPECT_FALSE(Turning()) << "before the mover starts";
    // The cases share one vehicle. The whole loop drives it for about 0.3 seconds, little more
    // than 1 unit of the 20, so the end of the path cannot be what stops the wheels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover->StartMove();
        EXPECT_TRUE(Turning());
        c.halt(*mover);
        EXPECT_FALSE(Turning());
        c.goOn(*mover);
        EXPECT_TRUE(Turning());
    }
}

TEST_F(VehicleWheelsTest, TheWheelsStandOnceTheVehicleHasReachedTheEndOfItsPath) {
    mover->StartMove();
    EXPECT_TRUE(Turning());
    // The path takes 5 seconds, which leaves a second to spare.
    RunFor(6);  // 20 units at 4 per second
    EXPECT_FALSE(mover->isMoving());
    EXPECT_FALSE(Turning());
}

}  // namespace
}  // namespace deadeye
