// The random-enemy mission's stream: four running enemies at once, two more at 3 s and 5 s in
// random slots, and, on that mission, a replacement for every death: a runner at once in a
// random slot, a rifleman 2 s later in the dead one's slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/EnemyHealthManager.h"
#include "enemies/EnemyTag.h"
#include "enemies/RandomEnemyMission.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

constexpr int kRunningSlots = 4;
constexpr int kFiringSlots = 2;
constexpr int kRandomEnemyMission = 9;

class RandomEnemyStreamTest : public TestWorld {
protected:
    // A stream of four runner slots and two rifleman slots, not yet started.
    RandomEnemyMission* Stream() {
        GameObject* root = GameObject::Create("Level9");
        root->SetActive(false);
        auto* stream = root->AddComponent<RandomEnemyMission>();
        stream->EnemiesRunning.emplace_back(Template("Runner", true));
        stream->EnemiesFiring.emplace_back(Template("Rifleman", false));
        for (int slot = 0; slot < kRunningSlots; ++slot) {
            stream->RunningPosition.emplace_back(Point("RunSpawn", slot, 50.f));
            stream->WayPointsOfRunningEnemies.emplace_back(Path("RunPath", slot, 50.f));
        }
        for (int slot = 0; slot < kFiringSlots; ++slot) {
            stream->firingpos.emplace_back(Point("FireSpawn", slot, 30.f));
            stream->WayPointsOfFiringEnemies.emplace_back(Path("FirePath", slot, 30.f));
        }
        return stream;
    }

    // The stream as the root of mission 9, switched on while `mission` is played.
    RandomEnemyMission* StartStreamOnMission(int mission) {
        auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->istesting = true;
        game->levelNo = mission;
        RandomEnemyMission* stream = Stream();
        game->allLevelsData.resize(kRandomEnemyMission + 1);
        game->allLevelsData[kRandomEnemyMission] = stream->gameObject();
        stream->gameObject()->SetActive(true);
        Step();
        return stream;
    }

    // A character template far behind the scene, with a tag of its kind and a mover.
    GameObject* Template(const char* name, bool running) {
        GameObject* character = GameObject::Create(name);
        character->transform()->set_position({0.f, 0.f, -500.f});
        auto* health = character->AddComponent<EnemyHealthManager>();
        health->health = 100;
        character->AddComponent<EnemyTag>()->isRunning = running;
        character->AddComponent<PathMover>();
        templates.push_back(character);
        return character;
    }
    GameObject* Point(const char* name, int slot, float z) {
        GameObject* point = GameObject::Create(name + std::to_string(slot));
        point->transform()->set_position({10.f * static_cast<float>(slot), 0.f, z});
        return point;
    }
    GameObject* Path(const char* name, int slot, float z) {
        GameObject* object = GameObject::Create(name + std::to_string(slot));
        const float x = 10.f * static_cast<float>(slot);
        object->AddComponent<PathContainer>()->points = {{x, 0.f, z}, {x, 0.f, z - 20.f}};
        return object;
    }

    // The spawned characters of one kind, in the order they came.
    std::vector<EnemyTag*> Spawned(bool running) const {
        std::vector<EnemyTag*> found;
        for (EnemyTag* tag : FindObjectsOfType<EnemyTag>())
            if (tag->isRunning == running &&
                std::find(templates.begin(), templates.end(), tag->gameObject()) == templates.end())
                found.push_back(tag);
        return found;
    }

    // Each spawned character starts at its slot's spawn point on its slot's path (slots stand
    // 10 units apart; a rifleman may have walked a little since it came).
    static void ExpectInItsSlot(const RandomEnemyMission& stream, const EnemyTag& character) {
        const bool running = character.isRunning;
        const auto& spawns = running ? stream.RunningPosition : stream.firingpos;
        const auto& paths = running ? stream.WayPointsOfRunningEnemies : stream.WayPointsOfFiringEnemies;
        ASSERT_GE(character.tag, 0);
        ASSERT_LT(character.tag, static_cast<int>(spawns.size()));
        const auto slot = static_cast<std::size_t>(character.tag);
        EXPECT_EQ(character.GetComponent<PathMover>()->pathContainer.get(), paths[slot]->GetComponent<PathContainer>());
        EXPECT_LT(Vec3::Distance(character.transform()->position(), spawns[slot]->transform()->position()), 1.5f);
    }

    std::vector<GameObject*> templates;
};

TEST_F(RandomEnemyStreamTest, FourRunnersComeAtOnceAndTwoMoreAtThreeAndFiveSeconds) {
    RandomEnemyMission* stream = Stream();
    stream->gameObject()->SetActive(true);
    Step();
    std::vector<EnemyTag*> runners = Spawned(true);
    ASSERT_EQ(runners.size(), 4u);
    for (int slot = 0; slot < kRunningSlots; ++slot) {
        EXPECT_EQ(runners[static_cast<std::size_t>(slot)]->tag, slot);
        ExpectInItsSlot(*stream, *runners[static_cast<std::size_t>(slot)]);
    }
    for (EnemyTag* runner : runners) {
        // 3 + 0.1 n with n from 1 to 9.
        const float speed = runner->GetComponent<PathMover>()->speed;
        EXPECT_GE(speed, 3.09f);
        EXPECT_LE(speed, 3.91f);
        EXPECT_NEAR(std::round((speed - 3.f) * 10.f), (speed - 3.f) * 10.f, 1e-3f);
    }
    RunFor(2.9);
    EXPECT_EQ(Spawned(true).size(), 4u);
    RunFor(0.2);
    ASSERT_EQ(Spawned(true).size(), 5u);
    ExpectInItsSlot(*stream, *Spawned(true).back());
    RunFor(1.8);
    EXPECT_EQ(Spawned(true).size(), 5u);
    RunFor(0.2);
    ASSERT_EQ(Spawned(true).size(), 6u);
    ExpectInItsSlot(*stream, *Spawned(true).back());
    RunFor(10);
    EXPECT_EQ(Spawned(true).size(), 6u) << "no more without deaths";
    EXPECT_TRUE(Spawned(false).empty());
}

TEST_F(RandomEnemyStreamTest, OnTheRandomEnemyMissionEveryDeathBringsAReplacement) {
    GameObject::Create("UI")->AddComponent<GamePlayUIHandler>();
    RandomEnemyMission* stream = StartStreamOnMission(kRandomEnemyMission);

    // A dead runner is replaced at once, in a random slot.
    Spawned(true).front()->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
    ASSERT_EQ(Spawned(true).size(), 5u);
    ExpectInItsSlot(*stream, *Spawned(true).back());

    // A dead rifleman is replaced 2 s later in its own slot.
    EnemyTag* rifleman = Spawned(true)[1];
    rifleman->isRunning = false;
    rifleman->tag = 1;
    rifleman->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
    RunFor(1.9);
    EXPECT_EQ(Spawned(false).size(), 1u) << "only the dead one";
    RunFor(0.2);
    std::vector<EnemyTag*> riflemen = Spawned(false);
    ASSERT_EQ(riflemen.size(), 2u);
    EXPECT_EQ(riflemen.back()->tag, 1);
    ExpectInItsSlot(*stream, *riflemen.back());
}

TEST_F(RandomEnemyStreamTest, ElsewhereADeathBringsNoReplacement) {
    StartStreamOnMission(3);
    Spawned(true).front()->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
    RunFor(2.5);
    EXPECT_EQ(Spawned(true).size(), 4u);
}

}  // namespace
}  // namespace deadeye::test
