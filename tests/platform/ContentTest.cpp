// Scenes, templates and data assets read through the reflection registry; copies of trees.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/DataAsset.h"
#include "platform/content/Instantiate.h"
#include "platform/content/LayerMask.h"
#include "platform/content/SceneDirector.h"
#include "platform/content/SceneManager.h"
#include "platform/core/PersistentEvent.h"
#include "platform/reflect/Reflector.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"

namespace deadeye {

// Component for the content fixtures. It registers its data fields and methods by name but leaves
// out awoken, so content can't set that flag and a true value shows that Awake ran.
class Counter : public Behaviour {
public:
    std::string label;
    int count = 0;
    // Points at an object of the same tree in the fixtures, which lets the tests see whether a
    // copy's references were moved to the copy.
    Ref<GameObject> self;
    bool awoken = false;
    void Awake() override { awoken = true; }
    void Add(int amount) { count += amount; }
    void Bump() { ++count; }
    static void Reflect(Reflector<Counter>& r) {
        r.base<Behaviour>();
        // These strings are the names that scene files use, so renaming one here makes the files
        // that use it fail with an unknown field error.
        r.field("label", &Counter::label).field("count", &Counter::count).field("self", &Counter::self);
        // Registered methods can be named as the target of a persistent event in a scene file.
        r.method("Add", &Counter::Add).method("Bump", &Counter::Bump);
    }
};
DEADEYE_REGISTER(Counter)

struct ZoomStep {
    float fov = 60;
    std::string label;
    // A plain struct with no registration of its own: it is read as an element of the zoom list in
    // StatsAsset.
    static void Reflect(Reflector<ZoomStep>& r) { r.field("fov", &ZoomStep::fov).field("label", &ZoomStep::label); }
};

class StatsAsset : public DataAsset {
public:
    int damage = 0;
    std::string name = "Gun";
    std::vector<ZoomStep> zoom;
    static void Reflect(Reflector<StatsAsset>& r) {
        r.field("damage", &StatsAsset::damage).field("name", &StatsAsset::name).field("zoom", &StatsAsset::zoom);
    }
};
DEADEYE_REGISTER(StatsAsset)

class Spawner : public Behaviour {
public:
    Ref<GameObject> prefab;
    Ref<Transform> target;
    Ref<Counter> counter;
    Ref<StatsAsset> stats;
    std::vector<Vector3> waypoints;
    // Reflected like any other field, so the calls it makes are data read from the scene and are
    // copied with the component.
    PersistentEvent<> onFire;
    float speed = 1;
    static void Reflect(Reflector<Spawner>& r) {
        r.base<Behaviour>();
        r.field("prefab", &Spawner::prefab).field("target", &Spawner::target).field("counter", &Spawner::counter);
        r.field("stats", &Spawner::stats).field("waypoints", &Spawner::waypoints).field("onFire", &Spawner::onFire);
        r.field("speed", &Spawner::speed);
    }
};
DEADEYE_REGISTER(Spawner)

namespace {

class ContentTest : public test::TestWorld {
protected:
    ContentTest() { world.content().SetRoot(test::FixturePath("content")); }
    // Clears the errors first, so after the call they belong to this load alone. The load happens
    // at once, without waiting for the end of a frame.
    bool Load(const std::string& scene) {
        errors.clear();
        return world.scenes().LoadNow(scene, errors);
    }
    std::vector<std::string> errors;
};

TEST_F(ContentTest, SceneLoadsObjectsFieldsReferencesAndTemplates) {
    ASSERT_TRUE(Load("Arena")) << (errors.empty() ? "" : errors.front());
    GameObject* rig = GameObject::Find("Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->tag(), "Player");
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 90.f, 1e-3f);
    auto* spawner = rig->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    // The path walks down the hierarchy from Rig to its child Camera. The field is a Transform
    // reference, so it must hold that object's transform.
    EXPECT_EQ(spawner->target.get(), GameObject::Find("Rig/Camera")->transform());
    EXPECT_EQ(spawner->counter->label, "camera");
    EXPECT_TRUE(spawner->counter->awoken);
    ASSERT_TRUE(spawner->prefab);
    // The field refers to the prototype itself; nothing is spawned until Instantiate is called on
    // it.
    EXPECT_TRUE(spawner->prefab->isTemplate());
    EXPECT_EQ(spawner->stats->damage, 100);
    ASSERT_EQ(spawner->stats->zoom.size(), 2u);
    EXPECT_EQ(spawner->stats->zoom[1].label, "2X");
    EXPECT_EQ(spawner->waypoints.size(), 2u);

    GameObject* target = GameObject::Find("Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->layer(), LayerMask::NameToLayer("Enemy"));
    auto* targetCounter = target->GetComponent<Counter>();
    EXPECT_EQ(targetCounter->label, "target");
    // The template's inner reference points into this copy, not into the prototype.
    EXPECT_EQ(targetCounter->self.get(), target->transform()->Find("Head")->gameObject());
    // The instance's own children join those of its template.
    Transform* vest = target->transform()->Find("Vest");
    ASSERT_NE(vest, nullptr);
    // Two children: Head from the template and Vest from the instance.
    EXPECT_EQ(target->transform()->childCount(), 2);
    // A child added by the instance can refer to an object that came from the template, and gets
    // the one in this copy.
    EXPECT_EQ(vest->GetComponent<Counter>()->self.get(), targetCounter->self.get());
    EXPECT_NEAR(vest->position().y, 1.2f, 1e-5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Arena");
    // Build indices count from zero, and the asynchronous test below loads this same scene by the
    // number 1.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(ContentTest, PersistentEventCallsWiredMethodsThenListeners) {
    ASSERT_TRUE(Load("Arena"));
    auto* spawner = GameObject::Find("Rig")->GetComponent<Spawner>();
    int listened = 0;
    spawner->onFire.AddListener([&] { ++listened; });
    spawner->onFire.Invoke();
    // The listener added above changes only its own counter, so these 6 come from the calls wired
    // in the scene.
    EXPECT_EQ(spawner->counter->count, 6);
    EXPECT_EQ(listened, 1);
    // Find passes over inactive objects, so a null result shows that the wired call switched the
    // target off.
    EXPECT_EQ(GameObject::Find("Target"), nullptr);  // SetActive(false)
}

TEST_F(ContentTest, BrokenSceneReportsEveryErrorWithPointerAndLoadsNothing) {
    // A good scene is loaded first so that there is something for the failed load to leave in
    // place.
    ASSERT_TRUE(Load("Startup"));
    EXPECT_FALSE(Load("Broken"));
    // The order is checked too. The missing reference comes last although its object stands before
    // the one with the unknown type, because references are resolved after the objects have been
    // read.
    const std::vector<std::string> expected{
        "scenes/Broken.json: /objects/1/components/0/fields/speedy: unknown field \"speedy\" of Spawner",
        "scenes/Broken.json: /objects/2/components/0/type: unknown component type \"NoSuchComponent\"",
        "scenes/Broken.json: /objects/1/components/0/fields/target: no object \"Nowhere/Thing\" in the scene"};
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(GameObject::Find("Good"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);  // the old scene stays
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
}

TEST_F(ContentTest, MalformedFilesAndPathsOutsideTheFolderAreErrors) {
    std::string error;
    EXPECT_FALSE(world.content().ReadJson("../project.json", error));
    EXPECT_NE(error.find("not a path inside the content folder"), std::string::npos);
    EXPECT_FALSE(world.content().ReadJson("/etc/passwd", error));
    std::vector<std::string> errs;
    EXPECT_EQ(world.content().Template("../scenes/Arena", errs), nullptr);
    EXPECT_EQ(world.content().Asset("data/missing.json", errs), nullptr);
    // The list grows by one for each failed call and is not cleared between them, which is why
    // Load clears its own.
    EXPECT_EQ(errs.size(), 2u);
}

// Text that is not JSON, and a number no double holds, are errors naming the file; the
// scene that holds them does not load and nothing of it stays.
TEST_F(ContentTest, UnparsableFilesAreReportedAndLoadNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first text is 13 bytes long, so the parser fails at byte 14, just past its end. In the
    // second, 1e400 is above the largest double, about 1.8e308. The expected messages include the
    // JSON library's own wording, so they depend on it.
    const Case cases[] = {
        {R"({"objects": [)",
         "scenes/Damaged.json: /: malformed JSON at byte 14: [json.exception.parse_error.101] parse error at line 1, "
         "column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {R"({"objects": [{"name": "Far", "position": [0, 1e400, 0]}]})",
         "scenes/Damaged.json: /: malformed JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"}};
    test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "scenes");
    test::TempFolder::WriteBytes(folder.Path() / "project.json", R"({"scenes": ["Damaged"]})");
    // Replaces the fixture folder set by the constructor for the rest of this test.
    world.content().SetRoot(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both cases use the same file name, so the second also shows that the error of the first
        // read isn't remembered.
        test::TempFolder::WriteBytes(folder.Path() / "scenes" / "Damaged.json", c.text);
        std::string error;
        EXPECT_EQ(world.content().ReadJson("scenes/Damaged.json", error), nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(Load("Damaged"));
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        EXPECT_TRUE(world.RootObjects().empty());
    }
}

TEST_F(ContentTest, OnlyRelativePathsWithoutAParentStepStayInsideTheFolder) {
    struct Case {
        std::string path;
        bool inside;
    };
    // Paths are judged step by step and not by searching for two dots: "..Arena.json" is an
    // ordinary name, while "scenes/.." is refused even though it leads no further than the root.
    // The string with a zero byte needs its length of 14 given, or it would end early and become
    // the valid "project.json".
    const Case cases[] = {
        {"project.json", true},        {"./project.json", true},     {"scenes//Arena.json", true},
        {"scenes/..Arena.json", true}, {"scenes/Arena..json", true}, {"..", false},
        {"../project.json", false},    {"scenes/..", false},         {"scenes/../project.json", false},
        {"scenes/../../x.json", false}, {"/etc/passwd", false},      {"//etc/passwd", false},
        {"scenes\\Arena.json", false}, {std::string("project.json\0x", 14), false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(world.content().FilePath(c.path, error).has_value(), c.inside) << error;
    }
}

TEST_F(ContentTest, LoadSceneSwitchesAtTheEndOfTheFrameKeepingDontDestroyOnLoad) {
    ASSERT_TRUE(Load("Startup"));
    GameObject* keeper = GameObject::Find("Keeper");
    Object::DontDestroyOnLoad(keeper);
    GameObject* temporary = GameObject::Create("Temporary");
    // The reference turns false once its object is destroyed, so it can be tested after the
    // switch, when the raw pointer may no longer be used.
    Ref<GameObject> tempRef(temporary);
    int loaded = 0;
    SceneManager::sceneLoaded().AddListener([&](const Scene& s) { loaded += s.name == "Arena"; });
    SceneManager::LoadScene("Arena");
    // LoadScene only asks for the switch; the old scene's objects live on until the frame ends in
    // Step.
    EXPECT_TRUE(tempRef);
    Step();
    EXPECT_FALSE(tempRef);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_NE(GameObject::Find("Rig"), nullptr);
    EXPECT_EQ(loaded, 1);
}

TEST_F(ContentTest, AsyncLoadReportsProgressOverFramesThenDone) {
    auto operation = SceneManager::LoadSceneAsync(1);
    std::vector<float> progress;
    // The limit of ten frames makes a load that doesn't finish fail at the assertion below instead
    // of looping for ever.
    for (int i = 0; i < 10 && !operation->isDone(); ++i) {
        Step();
        progress.push_back(operation->progress());
    }
    ASSERT_TRUE(operation->isDone());
    EXPECT_GE(progress.size(), 3u);
    // Equal neighbours are allowed: progress may stand still for a frame but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Arena");
}

TEST_F(ContentTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    ASSERT_TRUE(Load("Arena"));
    auto* spawner = GameObject::Find("Rig")->GetComponent<Spawner>();
    // The source is a template, yet the copy must be a live, active object whose Awake has run.
    GameObject* copy = Instantiate(spawner->prefab.get(), Vector3(5, 0, 0), Quat::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* counter = copy->GetComponent<Counter>();
    EXPECT_TRUE(counter->awoken);
    EXPECT_EQ(counter->label, "soldier");
    EXPECT_EQ(counter->self.get(), copy->transform()->Find("Head")->gameObject());
    EXPECT_NEAR(copy->transform()->Find("Head")->position().y, 1.7f, 1e-5f);

    // References inside the copied tree follow the copy; those outside it stay.
    Spawner* second = Instantiate(spawner);
    // Given a component, Instantiate copies its whole object with the children and returns the
    // matching component of the copy. The counter sits on a child, so the new reference must lead
    // to the new child.
    EXPECT_EQ(second->counter->transform()->parent(), second->transform());
    // The template and the data asset lie outside the copied tree, so both spawners share them.
    EXPECT_EQ(second->prefab.get(), spawner->prefab.get());
    EXPECT_EQ(second->stats.get(), spawner->stats.get());
    // Targets inside a persistent event are moved to the copy as well; otherwise firing the copy
    // would act on the original's objects.
    EXPECT_EQ(second->onFire.persistentCalls[0].target.get(), second->counter->gameObject());
}

}  // namespace
}  // namespace deadeye
