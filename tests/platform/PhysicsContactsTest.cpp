// Contact and trigger hooks: who is told, when a touch begins, lasts and ends, and what
// they are told about the other collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace deadeye::test {
namespace {

// Notes each contact hook as "<hook> <other's name>", and the last collision it was told of.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    Collision lastCollision;

    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }

    // The events without repeats of the same one in a row: "Stay" once for a long touch.
    std::vector<std::string> Phases() const {
        std::vector<std::string> phases;
        for (const std::string& e : events)
            if (phases.empty() || phases.back() != e) phases.push_back(e);
        return phases;
    }

private:
    void Note(const char* hook, const Collision& c) {
        lastCollision = c;
        events.push_back(std::string(hook) + " " + (c.gameObject ? c.gameObject->name() : "(gone)"));
    }
    void Note(const char* hook, Collider* other) {
        events.push_back(std::string(hook) + " " + (other ? other->gameObject()->name() : "(gone)"));
    }
};

using Events = std::vector<std::string>;

class PhysicsContacts : public PhysicsTest {};

TEST_F(PhysicsContacts, ABallLandingTellsBothSidesAndItsBodysObject) {
    BoxCollider* ground = AddBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    // The ball's sphere sits on a child of the object that carries its body.
    GameObject* ball = Place("Ball", {0, 2, 0});
    ball->AddComponent<Rigidbody>();
    auto* bodyLog = ball->AddComponent<ContactLog>();
    SphereCollider* sphere = AddSphere("BallShape", {0, 2, 0}, 0.5f, ball->transform());
    auto* shapeLog = sphere->gameObject()->AddComponent<ContactLog>();

    RunFor(1.5);
    EXPECT_EQ(groundLog->Phases(), (Events{"CollisionEnter BallShape", "CollisionStay BallShape"}));
    EXPECT_EQ(shapeLog->Phases(), (Events{"CollisionEnter Ground", "CollisionStay Ground"}));
    EXPECT_EQ(bodyLog->Phases(), shapeLog->Phases()) << "the body's object hears of its colliders' touches";
    const Collision& landed = shapeLog->lastCollision;
    EXPECT_EQ(landed.collider.get(), ground);
    EXPECT_EQ(landed.rigidbody.get(), nullptr);
    ASSERT_FALSE(landed.contacts.empty());
    EXPECT_NEAR(landed.contacts[0].point.y, 0.f, 0.05f) << "on the ground's top";
    EXPECT_GT(landed.contacts[0].normal.y, 0.99f) << "from the ground towards the ball";
    EXPECT_LT(groundLog->lastCollision.contacts[0].normal.y, -0.99f) << "from the ball towards the ground";
    EXPECT_NE(groundLog->lastCollision.rigidbody.get(), nullptr);

    // Taking the ball's collider away parts them; a disabled log hears nothing.
    bodyLog->set_enabled(false);
    const std::size_t bodyHeard = bodyLog->events.size();
    sphere->set_enabled(false);
    RunFor(0.2);
    EXPECT_EQ(groundLog->events.back(), "CollisionExit BallShape");
    EXPECT_EQ(shapeLog->events.back(), "CollisionExit Ground");
    EXPECT_EQ(bodyLog->events.size(), bodyHeard);
}

TEST_F(PhysicsContacts, TriggersHearOfWhatMovesThroughThem) {
    enum class Mover { Character, KinematicBody, StillCollider };
    struct Case {
        const char* name;
        Mover mover;
        Events heard;  // by the trigger, and the other way round by the mover
    };
    const Case cases[] = {
        {"character", Mover::Character, {"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"}},
        {"kinematic body", Mover::KinematicBody, {"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"}},
        {"still collider", Mover::StillCollider, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* zone = AddBox("Zone", {0, 1, 5}, {4, 2, 2});
        zone->set_isTrigger(true);
        auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
        GameObject* mover = Place("Mover", {0, 1, 0});
        auto* moverLog = mover->AddComponent<ContactLog>();
        if (c.mover == Mover::Character) mover->AddComponent<CharacterController>();
        if (c.mover == Mover::KinematicBody) {
            mover->AddComponent<Rigidbody>()->set_isKinematic(true);
            mover->AddComponent<SphereCollider>()->set_radius(0.5f);
        }
        if (c.mover == Mover::StillCollider) mover->AddComponent<SphereCollider>()->set_radius(0.5f);
        // Through the zone and out the far side, a metre each step of 0.1 s.
        for (int step = 0; step < 12; ++step) {
            mover->transform()->set_position({0, 1, static_cast<float>(step)});
            RunFor(0.1, 0.1);
        }
        Events zoneHeard = c.heard;
        for (std::string& e : zoneHeard) e.replace(e.find("Zone"), 4, "Mover");
        EXPECT_EQ(zoneLog->Phases(), zoneHeard);
        EXPECT_EQ(moverLog->Phases(), c.heard);
        Object::Destroy(zone->gameObject());
        Object::Destroy(mover);
        Step();
    }
}

TEST_F(PhysicsContacts, ACharacterDestroyedInsideATriggerLeavesIt) {
    BoxCollider* zone = AddBox("Zone", {0, 1, 0}, {4, 2, 4});
    zone->set_isTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    GameObject* walker = Place("Walker", {0, 1, 0});
    walker->AddComponent<CharacterController>();
    RunFor(0.1);
    ASSERT_EQ(zoneLog->Phases().front(), "TriggerEnter Walker");
    Object::Destroy(walker);
    RunFor(0.1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit (gone)");
}


TEST_F(PhysicsContacts, AStillTriggerKeepsHearingWhatStaysInsideUntilEitherMoves) {
    struct Case {
        const char* name;
        bool moveTheTrigger;  // or else the body inside it
    };
    const Case cases[] = {{"the trigger moves", true}, {"the body moves", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* zone = AddBox("Zone", {0, 1, 0}, {4, 2, 4});
        zone->set_isTrigger(true);
        auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
        SphereCollider* crate = AddSphere("Crate", {0, 1, 0}, 0.5f);
        crate->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        // A still collider inside is no news to the trigger.
        AddBox("Post", {1, 1, 1}, {0.2f, 2, 0.2f});
        RunFor(0.1, 0.02);
        zoneLog->events.clear();
        // Nothing moves for many steps: the pair stays, step after step.
        RunFor(1.0, 0.02);
        EXPECT_EQ(zoneLog->events, Events(50, "TriggerStay Crate"));
        zoneLog->events.clear();
        Transform* mover = c.moveTheTrigger ? zone->transform() : crate->transform();
        mover->Translate({10, 0, 0});
        RunFor(0.1, 0.02);
        EXPECT_EQ(zoneLog->Phases(), (Events{"TriggerExit Crate"}));
        mover->Translate({-10, 0, 0});
        RunFor(0.1, 0.02);
        EXPECT_EQ(zoneLog->Phases(), (Events{"TriggerExit Crate", "TriggerEnter Crate", "TriggerStay Crate"}));
        Object::Destroy(zone->gameObject());
        Object::Destroy(crate->gameObject());
        Object::Destroy(GameObject::Find("Post"));
        Step();
    }
}

// Notes only partings, so it runs no hook while a pair goes on touching.
class PartingLog : public Behaviour {
public:
    std::vector<std::string> events;
    void OnCollisionExit(const Collision& c) override {
        events.push_back("CollisionExit " + (c.gameObject ? c.gameObject->name() : "(gone)"));
    }
    void OnTriggerExit(Collider* other) override {
        events.push_back("TriggerExit " + (other ? other->gameObject()->name() : "(gone)"));
    }
};

TEST_F(PhysicsContacts, WhoIsToldFollowsListenersAndBodiesThatChangeWhileAPairTouches) {
    // A part of a kinematic body stands inside a trigger step after step, with no hook run
    // for it; then who should hear of it changes.
    struct Scene {
        GameObject* bodyA;
        GameObject* bodyB;
        GameObject* part;  // a sphere hung below bodyA
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> prepare, change;
        // What the logs on the part, bodyA and bodyB (where there are any) hear after the change.
        Events partHears, bodyAHears, bodyBHears;
    };
    const auto log = [](GameObject* object) { return object->AddComponent<ContactLog>(); };
    const auto partings = [](GameObject* object) { object->AddComponent<PartingLog>(); };
    const Events stay{"TriggerStay Zone"};
    const Case cases[] = {
        {"a listener added to the part", [](Scene&) {}, [&](Scene& s) { log(s.part); }, stay, {}, {}},
        {"a listener added to the body's object", [](Scene&) {}, [&](Scene& s) { log(s.bodyA); }, {}, stay, {}},
        {"a listener enabled on the part", [&](Scene& s) { log(s.part)->set_enabled(false); },
         [](Scene& s) { s.part->GetComponent<ContactLog>()->set_enabled(true); }, stay, {}, {}},
        {"a nearer body added to the part, which then leaves", [&](Scene& s) { partings(s.bodyA); },
         [](Scene& s) {
             s.part->AddComponent<Rigidbody>()->set_isKinematic(true);
             s.part->transform()->Translate({10, 0, 0});
         },
         {}, {}, {}},
        // Left without a body, the part stands still in a still trigger: the pair ends, and
        // only the part's own object hears of it.
        {"the body disabled", [&](Scene& s) { partings(s.bodyA); },
         [](Scene& s) { s.bodyA->GetComponent<Rigidbody>()->set_enabled(false); }, {}, {}, {}},
        {"the part hung on another body", [&](Scene& s) { log(s.bodyB); },
         [](Scene& s) { s.part->transform()->SetParent(s.bodyB->transform(), true); }, {}, {}, stay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* zone = AddBox("Zone", {0, 1, 0}, {4, 2, 4});
        zone->set_isTrigger(true);
        Scene scene;
        scene.bodyA = Place("BodyA", {0, 1, 0});
        scene.bodyA->AddComponent<Rigidbody>()->set_isKinematic(true);
        scene.bodyB = Place("BodyB", {1, 1, 0});
        scene.bodyB->AddComponent<Rigidbody>()->set_isKinematic(true);
        scene.part = AddSphere("Part", {0, 1, 0}, 0.5f, scene.bodyA->transform())->gameObject();
        c.prepare(scene);
        RunFor(0.1, 0.02);
        c.change(scene);
        for (GameObject* object : {scene.part, scene.bodyA, scene.bodyB})
            if (auto* heard = object->GetComponent<ContactLog>()) heard->events.clear();
        RunFor(0.1, 0.02);
        const auto heard = [](GameObject* object) {
            Events events;
            if (auto* found = object->GetComponent<ContactLog>()) events = found->Phases();
            if (auto* found = object->GetComponent<PartingLog>()) events.insert(events.end(), found->events.begin(), found->events.end());
            return events;
        };
        EXPECT_EQ(heard(scene.part), c.partHears);
        EXPECT_EQ(heard(scene.bodyA), c.bodyAHears);
        EXPECT_EQ(heard(scene.bodyB), c.bodyBHears);
        for (GameObject* object : {zone->gameObject(), scene.bodyA, scene.bodyB}) Object::Destroy(object);
        Step();
    }
}

TEST_F(PhysicsContacts, InOneStepPairsThatPartAreToldBeforeThoseThatTouchOn) {
    BoxCollider* ground = AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    std::vector<SphereCollider*> balls;
    for (int i = 0; i < 4; ++i) {
        balls.push_back(AddSphere("Ball" + std::to_string(i), {static_cast<float>(i) * 3.f, 0.5f, 0}, 0.5f));
        balls.back()->gameObject()->AddComponent<Rigidbody>();
    }
    RunFor(0.5, 0.02);
    // Two of them leave at once, in the middle of the list the step's pairs make.
    groundLog->events.clear();
    balls[1]->set_enabled(false);
    balls[2]->set_enabled(false);
    RunFor(0.02, 0.02);
    ASSERT_EQ(groundLog->events.size(), 4u);
    const Events parted(groundLog->events.begin(), groundLog->events.begin() + 2);
    EXPECT_TRUE(parted == (Events{"CollisionExit Ball1", "CollisionExit Ball2"}) ||
                parted == (Events{"CollisionExit Ball2", "CollisionExit Ball1"}));
    for (std::size_t i = 2; i < 4; ++i) EXPECT_EQ(groundLog->events[i].rfind("CollisionStay Ball", 0), 0u) << i;
    // Taken back, they are new touches again.
    balls[1]->set_enabled(true);
    RunFor(0.02, 0.02);
    EXPECT_NE(std::find(groundLog->events.begin(), groundLog->events.end(), "CollisionEnter Ball1"), groundLog->events.end());
}

}  // namespace
}  // namespace deadeye::test
