// Scene singletons, persistent singletons and the designer records.
#include <gtest/gtest.h>

#include "data/Brell/Singleton.h"
#include "data/Brell/SingletonScene.h"
#include "data/GunsData.h"
#include "data/LevelsData.h"
#include "data/SingletonBase.h"
#include "platform/content/ContentLibrary.h"
#include "platform/reflect/Reflector.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"

namespace deadeye {

// Checks how singletons come by their instance, what becomes of a second copy, and how designer
// records load from data files. Small subclasses stand for the cases: one runs the shared base's
// Awake, one replaces it, and two use the Brell bases. The tests add copies to game objects and
// then step the world, because a destroyed object goes only with the step. RecordTest needs its
// content root set before an asset is asked for.
class PersistentController : public SingletonBase<PersistentController> {
public:
    bool restRan = false;
    void Awake() override {
        SingletonBase::Awake();
        restRan = true;  // the rest of the creation step runs even for a duplicate
    }
    static PersistentController* Current() { return instance.get(); }
};
DEADEYE_REGISTER(PersistentController)

class SceneController : public SingletonBase<SceneController> {
public:
    // Leaves out SingletonBase::Awake, so nothing is claimed on creation and Instance() has to
    // look the component up.
    void Awake() override {}
};
DEADEYE_REGISTER(SceneController)

class AnalyticsChannel : public Brell::Singleton<AnalyticsChannel> {};
DEADEYE_REGISTER(AnalyticsChannel)

class SceneChannel : public Brell::SingletonScene<SceneChannel> {};
DEADEYE_REGISTER(SceneChannel)

namespace {

class SingletonTest : public test::TestWorld {};

TEST_F(SingletonTest, SceneSingletonIsFoundOnDemandAndForgottenWithItsScene) {
    EXPECT_EQ(SceneController::Instance(), nullptr);
    GameObject* scene = GameObject::Create("controller");
    auto* first = scene->AddComponent<SceneController>();
    EXPECT_EQ(SceneController::Instance(), first);
    Object::Destroy(scene);
    Step();
    EXPECT_EQ(SceneController::Instance(), nullptr);  // the stale reference counts as absent
    auto* second = GameObject::Create("again")->AddComponent<SceneController>();
    EXPECT_EQ(SceneController::Instance(), second);
}

TEST_F(SingletonTest, SecondPersistentCopyIsDestroyedAtTheEndOfTheFrame) {
    auto* first = GameObject::Create("first")->AddComponent<PersistentController>();
    auto* duplicate = GameObject::Create("second")->AddComponent<PersistentController>();
    // A Ref turns false once its object is destroyed; the raw duplicate pointer may not be used
    // after the Step.
    Ref<PersistentController> duplicateRef(duplicate);
    EXPECT_TRUE(duplicate->restRan);
    EXPECT_TRUE(duplicateRef);  // still there until the frame ends
    Step();
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(PersistentController::Instance(), first);
    EXPECT_EQ(PersistentController::Current(), first);
}

TEST_F(SingletonTest, BrellInstanceCreatesAnObjectNamedAfterTheClass) {
    AnalyticsChannel* channel = AnalyticsChannel::Instance();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->gameObject()->name(), "AnalyticsChannel");
    EXPECT_EQ(AnalyticsChannel::Instance(), channel);
    auto* copy = GameObject::Create("copy")->AddComponent<AnalyticsChannel>();
    // Follows the copy's game object, not the component: the whole object is removed with the
    // extra channel.
    Ref<GameObject> copyObject(copy->gameObject());
    Step();
    EXPECT_FALSE(copyObject);
    // The scene variant only takes a free slot and leaves later copies alone.
    auto* a = GameObject::Create("a")->AddComponent<SceneChannel>();
    auto* b = GameObject::Create("b")->AddComponent<SceneChannel>();
    Step();
    EXPECT_EQ(SceneChannel::Instance(), a);
    EXPECT_TRUE(b->IsAlive());
}

class RecordTest : public test::TestWorld {
protected:
    // Set in the constructor so that the test body already finds the fixture files by relative
    // path.
    RecordTest() { world.content().SetRoot(test::FixturePath("content")); }
};

TEST_F(RecordTest, RecordsLoadFromDataFilesWithTheirDefaults) {
    auto* plain = world.content().Asset<GunsData>("data/guns/plain.json");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GunName, "Gun");
    EXPECT_EQ(plain->damage, 0);
    // This record has no upgrade data, so the reference stays empty and a reader has to check it
    // before use.
    EXPECT_FALSE(plain->upgradedata);

    auto* gun = world.content().Asset<GunsData>("data/guns/gun0.json");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GunName, "Ranger");
    ASSERT_TRUE(gun->upgradedata);
    EXPECT_EQ(gun->upgradedata->TableFor("ammoUpdate")->size(), 3u);
    // Rows count from 0, so at(2) is the last of the three.
    EXPECT_EQ(gun->upgradedata->TableFor("ammoUpdate")->at(2).price, 400);
    // A part without rows still has a table, an empty one, while the name "magzine" gives null;
    // callers have to tell the two apart.
    EXPECT_TRUE(gun->upgradedata->TableFor("scopeUpdate")->empty());
    EXPECT_EQ(gun->upgradedata->TableFor("magzine"), nullptr);

    auto* mission = world.content().Asset<LevelsData>("data/mission0.json");
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->_Reason, FailedText::Sniped);
    EXPECT_EQ(mission->modeNo, 1);
    EXPECT_FLOAT_EQ(mission->requiredUpdates.damage, 30);
}

}  // namespace
}  // namespace deadeye
