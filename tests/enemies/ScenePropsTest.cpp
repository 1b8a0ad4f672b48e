// The small scene movers and props: hands placed by the IK pass (or left to the animation),
// billboards, spinning wheels, detaching children, hidden markers, an image under the
// pointer, and the show/hide relays, the delayed one cancelled by an early hide.
#include <gtest/gtest.h>

#include "enemies/IkSetter.h"
#include "enemies/LookAtCamera.h"
#include "enemies/OnEnableDisableObject.h"
#include "enemies/OnEnableDisableObjectDelay.h"
#include "enemies/TyreRotation.h"
#include "enemies/UiElementMoving.h"
#include "enemies/UnParent.h"
#include "enemies/Waypoint.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Each test builds its own objects in the test world, sets the public fields of the component
// under test, lets frames pass and reads the result back from transforms, the animator, a renderer
// or event counters. Most objects are built inactive and switched on only when their references,
// settings and listeners are in place, so a component wakes with everything it needs. Simulated
// time moves only through Step and RunFor, which makes the timed checks exact to a frame.
class ScenePropsTest : public test::TestWorld {
protected:
    // An inactive object, so its components are all in place when it wakes.
    static GameObject* Dormant(const char* name, const Vector3& position = Vec3::zero) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        object->transform()->set_position(position);
        return object;
    }
};

TEST_F(ScenePropsTest, TheHandsTakeTheirTargetsOnlyWhileIkIsOn) {
    for (const bool useIk : {true, false}) {
        SCOPED_TRACE(useIk);
        GameObject* character = Dormant("Character");
        auto* animator = character->AddComponent<Animator>();
        // The animator's IK pass is on in both rounds, so useIk alone decides whether the hands
        // are placed.
        animator->set_ikPass(true);
        auto* hands = character->AddComponent<IkSetter>();
        hands->useIk = useIk;
        GameObject* left = GameObject::Create("LeftGrip");
        left->transform()->set_position({-0.3f, 1.2f, 0.5f});
        // Only the left grip is turned, by 30 degrees, so that its rotation check below cannot
        // pass on a hand goal left at the identity rotation.
        left->transform()->set_rotation(Quat::Euler(0.f, 30.f, 0.f));
        GameObject* right = GameObject::Create("RightGrip");
        right->transform()->set_position({0.3f, 1.2f, 0.6f});
        hands->leftHandPosition = Ref<Transform>(left->transform());
        hands->rightHandPosition = Ref<Transform>(right->transform());
        character->SetActive(true);
        Step(1.0 / 60, 2);
        // Weight 1 puts a hand fully on its goal, and weight 0 leaves it where the animation has
        // it.
        const float weight = useIk ? 1.f : 0.f;
        for (const AvatarIKGoal hand : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
            EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(hand), weight);
            EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(hand), weight);
        }
        // With IK off the goals have no effect at weight 0, so their positions and rotations are
        // not checked.
        if (useIk) {
            EXPECT_LT(Vec3::Distance(animator->GetIKPosition(AvatarIKGoal::LeftHand), left->transform()->position()), 1e-5f);
            EXPECT_LT(Vec3::Distance(animator->GetIKPosition(AvatarIKGoal::RightHand), right->transform()->position()), 1e-5f);
            EXPECT_LT(Quat::Angle(animator->GetIKRotation(AvatarIKGoal::LeftHand), left->transform()->rotation()), 1e-2f);
        }
    }
}

TEST_F(ScenePropsTest, ABillboardTurnsItsFrontToTheCameraWithoutTilting) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // The camera stands along +X and 4 units above the board. Facing it with -Z makes forward (-1,
    // 0, 0) once height is ignored; a board that tilted would have a forward of about (-0.93,
    // -0.37, 0) and miss the tolerance.
    camera->transform()->set_position({10.f, 5.f, 0.f});
    GameObject* board = Dormant("Billboard", {0.f, 1.f, 0.f});
    board->AddComponent<LookAtCamera>()->cameraToLookAt = Ref<Camera>(camera);
    board->SetActive(true);
    Step();
    EXPECT_LT(Vec3::Distance(board->transform()->forward(), {-1.f, 0.f, 0.f}), 1e-4f) << "its front (-Z) faces the camera";
    camera->transform()->set_position({0.f, 5.f, -10.f});
    Step();
    EXPECT_LT(Vec3::Distance(board->transform()->forward(), {0.f, 0.f, 1.f}), 1e-4f);
    // Straight above the board there is no horizontal direction to the camera, so no heading can
    // be derived and the last one, +Z, must stay. The second frame shows that it does not drift
    // afterwards.
    camera->transform()->set_position({0.f, 20.f, 0.f});
    for (int frame = 0; frame < 2; ++frame) {
        Step();
        EXPECT_LT(Vec3::Distance(board->transform()->forward(), {0.f, 0.f, 1.f}), 1e-4f) << "overhead: it keeps its turn";
    }
}

TEST_F(ScenePropsTest, AWheelTurnsItsAnglesTimesItsSpeedEverySecond) {
    GameObject* wheel = Dormant("Wheel");
    auto* spin = wheel->AddComponent<TyreRotation>();
    spin->rotationAngle = {90.f, 0.f, 0.f};
    spin->speed = 2;
    wheel->SetActive(true);
    // 90 degrees times speed 2 is 180 degrees per second, so a quarter of a second gives 45.
    RunFor(0.25);
    EXPECT_LT(Quat::Angle(wheel->transform()->rotation(), Quat::Euler(45.f, 0.f, 0.f)), 0.01f);
}

TEST_F(ScenePropsTest, ADetachedChildKeepsItsPlaceAndAMarkerHidesItsRenderer) {
    GameObject* parent = GameObject::Create("Truck");
    parent->transform()->set_position({5.f, 0.f, 0.f});
    GameObject* child = GameObject::Create("Crate", parent->transform());
    child->SetActive(false);
    // The truck is neither turned nor scaled, so the crate stands at (5, 0, 0) + (1, 2, 0) = (6,
    // 2, 0) in the world. Detaching must keep that point; keeping the local position instead would
    // leave the crate at (1, 2, 0).
    child->transform()->set_localPosition({1.f, 2.f, 0.f});
    child->AddComponent<UnParent>();
    GameObject* marker = Dormant("Marker");
    auto* renderer = marker->AddComponent<MeshRenderer>();
    marker->AddComponent<Waypoint>();
    GameObject* bareMarker = Dormant("BareMarker");
    bareMarker->AddComponent<Waypoint>();
    for (GameObject* object : {child, marker, bareMarker}) object->SetActive(true);
    Step();
    EXPECT_EQ(child->transform()->parent(), nullptr);
    EXPECT_LT(Vec3::Distance(child->transform()->position(), {6.f, 2.f, 0.f}), 1e-5f);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(bareMarker->activeSelf()) << "a marker without a renderer is left as it is";
}

TEST_F(ScenePropsTest, AnImageFollowsThePointer) {
    auto& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* cursor = GameObject::Create("Cursor", canvas->transform());
    auto* image = cursor->AddComponent<Image>();
    GameObject* follower = Dormant("Follower");
    // The component sits on a separate object and moves the image it refers to, not its own
    // transform.
    follower->AddComponent<UiElementMoving>()->point = Ref<Image>(image);
    follower->SetActive(true);
    // The second point shows that the image goes on following and is not just placed once.
    for (const Vector2 at : {Vector2{100.f, 200.f}, Vector2{320.f, 40.f}}) {
        input.PointerMove(at);
        Step(1.0 / 60, 2);
        // The image's world position is compared with the pointer's coordinates directly, without
        // any conversion through the canvas.
        const Vector3 position = cursor->transform()->position();
        EXPECT_NEAR(position.x, at.x, 1e-3f);
        EXPECT_NEAR(position.y, at.y, 1e-3f);
    }
}

TEST_F(ScenePropsTest, TheRelayRaisesItsEventsAsTheObjectIsShownAndHidden) {
    GameObject* object = Dormant("Relay");
    auto* relay = object->AddComponent<OnEnableDisableObject>();
    int shown = 0, hidden = 0;
    relay->onEnableObject.AddListener([&] { ++shown; });
    relay->onDisableObject.AddListener([&] { ++hidden; });
    // No frame is stepped anywhere in this test, so each event has to be raised within the
    // SetActive call itself.
    object->SetActive(true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);
    object->SetActive(false);
    EXPECT_EQ(hidden, 1);
    object->SetActive(true);
    EXPECT_EQ(shown, 2);
}

TEST_F(ScenePropsTest, TheDelayedRelayRaisesItsEnableEventOnlyIfTheObjectStaysShownForTheDelay) {
    struct Case {
        double hideAfter;  // seconds after it was shown; negative: never hidden
        int shownEvents, hiddenEvents;
    };
    // The first object stays shown and gets its enable event once the 2 seconds are over. The
    // second is hidden at 1.5 seconds, which must cancel the pending enable event while the
    // disable event is still raised.
    for (const Case c : {Case{-1, 1, 0}, Case{1.5, 0, 1}}) {
        SCOPED_TRACE(c.hideAfter);
        GameObject* object = Dormant("DelayedRelay");
        auto* relay = object->AddComponent<OnEnableDisableObjectDelay>();
        relay->delay = 2;
        int shown = 0, hidden = 0;
        relay->onEnableObject.AddListener([&] { ++shown; });
        relay->onDisableObject.AddListener([&] { ++hidden; });
        object->SetActive(true);
        // 1.4 seconds is short of both the 2 second delay and the hide at 1.5, so this check holds
        // for both cases.
        RunFor(1.4);
        EXPECT_EQ(shown, 0) << "not before its delay";
        if (c.hideAfter > 0) {
            // Runs only the 0.1 seconds left until the hide at 1.5.
            RunFor(c.hideAfter - 1.4);
            object->SetActive(false);
            EXPECT_EQ(hidden, 1) << "at once";
        }
        // Takes both cases well past the delay, to 4.4 and 4.5 seconds, so an enable event that
        // was not cancelled would be counted by now.
        RunFor(3);
        EXPECT_EQ(shown, c.shownEvents);
        EXPECT_EQ(hidden, c.hiddenEvents);
        // The listeners hold references to this round's counters. Destroying the object and
        // stepping a frame finishes with it while they still exist, and after the counts were
        // checked.
        Object::Destroy(object);
        Step();
    }
}

}  // namespace
}  // namespace deadeye
