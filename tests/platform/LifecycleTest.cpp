// Lifecycle hooks, activation, destruction and references of the object model.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "LifecycleProbe.h"

namespace deadeye {
namespace {

// Runs small scenes through the object model and checks the exact order in which hooks fire, what
// stays alive and what a reference answers. Two sets of tests follow: in the first, recorders
// append "label.Hook" strings to this shared list. In the second, scripted probes write to a
// static trace of their own and can change the scene from inside a hook. A test usually builds
// objects, clears the trace of whatever the setup caused, steps the world, and compares the whole
// trace, so an extra or repeated hook fails as surely as a missing one.
std::vector<std::string> calls;

class Recorder : public Behaviour {
public:
    // The default shows up in traces: on an active object Awake and OnEnable run inside
    // AddComponent, before a caller can set another label.
    std::string label = "r";
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Overrides nothing, so the loop must never call it.
class Silent : public Behaviour {};

class OnlyUpdate : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Empties the shared call list before each test, since it is a global that outlives the fixture.
class LifecycleTest : public test::TestWorld {
protected:
    LifecycleTest() {
        calls.clear();
        Time::fixedDeltaTime = 10;  // keeps fixed steps out of the call traces
    }
    // The label is set after AddComponent returns. On an active object the first Awake and
    // OnEnable are therefore recorded as "r"; on an inactive one they come later and carry the
    // given label.
    Recorder* MakeRecorder(const std::string& label, GameObject* object) {
        auto* r = object->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
};

TEST_F(LifecycleTest, HooksDetectedFromOverrides) {
    EXPECT_EQ(HooksOf<Silent>(), 0u);
    EXPECT_EQ(HooksOf<OnlyUpdate>(), static_cast<std::uint32_t>(kHookUpdate));
    // Recorder overrides eight hooks and each has its own bit, so all eight low bits are set. A
    // new hook bit would need a new override in Recorder and a wider mask here.
    EXPECT_EQ(HooksOf<Recorder>(), 0xFFu);
}

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable ran inside AddComponent (label still default).
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    r->label = "a";
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

// The recorder is added under an inactive parent, so its label is already "c" when Awake finally
// runs.
TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationOnly) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent->transform());
    MakeRecorder("c", child);
    Step();
    EXPECT_TRUE(calls.empty());
    // The child's own flag stays true; it is the inactive parent that makes it inactive in the
    // hierarchy.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));  // no second Awake
    calls.clear();
    Step();
    // No frame has run while the child was active, so Start is still owed after the off and on
    // again, and it must come before the first Update.
    EXPECT_EQ(calls.front(), "c.Start");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndStartWaitsForEnable) {
    GameObject* go = GameObject::Create("a");
    Recorder* r = MakeRecorder("a", go);
    r->set_enabled(false);
    // Drops the Awake and OnEnable from AddComponent and whatever switching the behaviour off
    // recorded, so that the three frames below must add nothing.
    calls.clear();
    Step(1.0 / 60, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{}));
    r->set_enabled(true);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// The expected trace goes phase by phase across both objects, parent before child: both Updates,
// both LateUpdates, both OnDisables, then both OnDestroys. No OnDestroy may run while another
// object of the doomed tree is still enabled.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("victim");
    GameObject* child = GameObject::Create("child", go->transform());
    MakeRecorder("v", go);
    MakeRecorder("c", child);
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    // Uses up Start, so that the trace compared below holds just the frame in which the objects
    // die.
    Step();
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still answers until the end of the frame
    EXPECT_EQ(go->name(), "victim");
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
    // The frame still ran its updates, then disabled everything before destroying it.
    EXPECT_EQ(calls, (std::vector<std::string>{"v.Update", "c.Update", "v.LateUpdate", "c.LateUpdate", "v.OnDisable",
                                               "c.OnDisable", "v.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

// The clock is scaled time: 0.4 s pass, then 1.0 s at time scale 0 that count for nothing, then
// 0.2 s more. The total of 0.6 s is past the 0.5 s delay. A real-time clock would have destroyed
// the object during the pause.
TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    GameObject* go = GameObject::Create("later");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    RunFor(0.4);
    EXPECT_TRUE(ref);
    Time::timeScale = 0;
    RunFor(1.0);
    EXPECT_TRUE(ref);
    Time::timeScale = 1;
    RunFor(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* updater = go->AddComponent<OnlyUpdate>();
    Ref<OnlyUpdate> ref(updater);
    Step();
    Object::Destroy(updater);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<OnlyUpdate>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, TransformsKeepWorldPoseWhenReparented) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->set_position({10, 0, 0});
    parent->transform()->set_rotation(Quat::Euler(0, 90, 0));
    GameObject* child = GameObject::Create("c");
    child->transform()->set_position({10, 0, 5});
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_NEAR(child->transform()->position().z, 5.f, 1e-4f);
    EXPECT_NEAR(child->transform()->localPosition().x, -5.f, 1e-4f);  // +Z world is -X local after a 90 degree turn
    // Without keeping the world pose, the local position (-5, 0, 0) is taken over as the world
    // position, hence x = -5 below.
    child->transform()->SetParent(nullptr, false);
    EXPECT_NEAR(child->transform()->position().x, -5.f, 1e-4f);
    EXPECT_EQ(parent->transform()->Find("c"), nullptr);
}

// Both kinds of lookup take a path, but GameObject::Find starts with the root's own name while
// Transform::Find starts below the transform it is called on.
TEST_F(LifecycleTest, FindSkipsInactiveObjectsButTransformFindDoesNot) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", root->transform());
    GameObject::Create("Label", panel->transform());
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Label"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Label"), nullptr);
    EXPECT_NE(root->transform()->Find("Panel/Label"), nullptr);
    panel->SetActive(true);
    EXPECT_NE(GameObject::Find("Canvas/Panel/Label"), nullptr);
}

TEST_F(LifecycleTest, UpdateOfObjectsCreatedDuringUpdateWaitsForTheirStart) {
    struct Spawner : Behaviour {
        OnlyUpdate* spawned = nullptr;
        void Update() override {
            // The null check limits this to one spawn, so the pointer examined after the second
            // frame is still the object made in the first.
            if (!spawned) spawned = GameObject::Create("spawned")->AddComponent<OnlyUpdate>();
        }
    };
    auto* spawner = GameObject::Create("s")->AddComponent<Spawner>();
    Step();
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(spawner->spawned->updates, 0);
    Step();
    EXPECT_EQ(spawner->spawned->updates, 1);
}

}  // namespace
}  // namespace deadeye

namespace deadeye {
namespace {

using test::HookTrace;
using test::LifecycleMarker;
using test::LifecycleProbe;

// Scripts and trace are static and would leak from one test into the next. The reset on the way
// out matters too: scripts may capture a test's locals by reference, and those are gone by the
// time the fixture is destroyed. This destructor runs before the base class's, so any hook fired
// from there finds no script.
class ScriptedLifecycleTest : public test::TestWorld {
protected:
    ScriptedLifecycleTest() { LifecycleProbe::Reset(); }
    ~ScriptedLifecycleTest() override { LifecycleProbe::Reset(); }
    // As with the recorders, the label comes after AddComponent. On an active object Awake and
    // OnEnable are traced under the default "p", and a script registered for the label's awake
    // does not run for them.
    static LifecycleProbe* Probe(GameObject* object, const std::string& label) {
        auto* probe = object->AddComponent<LifecycleProbe>();
        probe->label = label;
        return probe;
    }
};

// OnEnable and OnDisable alternate for every behaviour, whatever its hooks do to activation.
TEST_F(ScriptedLifecycleTest, EnableAndDisableHooksComeInPairs) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> run;
        std::vector<std::string> first, second;  // hooks of probes "a" and "b", in order
    };
    // Each case starts from an inactive object holding "a" and then "b", both labelled but not yet
    // awake, so that activation inside run produces their first hooks in that order.
    const Case cases[] = {
        {"SetActive(false) in an OnEnable, before a sibling's Awake",
         [](GameObject* go) {
             // "a" gets Awake and OnEnable before "b" is reached. Its hook switches the object
             // off, so "a" is disabled again and "b" never wakes, which leaves its list empty.
             LifecycleProbe::scripts["a"].onEnable = [](LifecycleProbe& p) { p.gameObject()->SetActive(false); };
             go->SetActive(true);
         },
         {"Awake", "OnEnable", "OnDisable"}, {}},
        {"enabled = false in Awake",
         [](GameObject* go) {
             // A behaviour that disables itself in Awake gets no OnEnable, so the later
             // SetActive(false) owes it no OnDisable either. "b" goes through the full sequence.
             LifecycleProbe::scripts["a"].awake = [](LifecycleProbe& p) { p.set_enabled(false); };
             go->SetActive(true);
             go->SetActive(false);
         },
         {"Awake"}, {"Awake", "OnEnable", "OnDisable"}},
        {"SetActive(true) in an OnDisable",
         [](GameObject* go) {
             go->SetActive(true);
             LifecycleProbe::scripts["a"].onDisable = [](LifecycleProbe& p) {
                 // The script removes itself first, so a later OnDisable does not switch the
                 // object on again. Clearing it while it runs works because the probe calls a
                 // copy.
                 LifecycleProbe::scripts["a"].onDisable = nullptr;
                 // The object is active again before the turn of "b" comes, so "b" sees neither
                 // OnDisable nor a second OnEnable.
                 p.gameObject()->SetActive(true);
             };
             go->SetActive(false);
         },
         {"Awake", "OnEnable", "OnDisable", "OnEnable"}, {"Awake", "OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LifecycleProbe::Reset();
        GameObject* go = GameObject::Create("go");
        go->SetActive(false);
        Probe(go, "a");
        Probe(go, "b");
        c.run(go);
        EXPECT_EQ(HookTrace(LifecycleProbe::trace, "a"), c.first);
        EXPECT_EQ(HookTrace(LifecycleProbe::trace, "b"), c.second);
        // Destroyed after the comparison, so that hooks fired by the destruction are not part of
        // what the case expects.
        world.DestroyNow({go});
    }
}

// The component is doomed twice, by itself and through its object. It still updates in the frame
// that ends it, hence two Updates, and then gets a single OnDisable and OnDestroy.
TEST_F(ScriptedLifecycleTest, DestroyingAComponentThenItsObjectRunsOnDestroyOnce) {
    GameObject* go = GameObject::Create("go");
    LifecycleProbe* probe = Probe(go, "a");
    Step();
    Object::Destroy(probe);
    Object::Destroy(go);
    Step();
    // (Awake and OnEnable ran inside AddComponent, before the label was set.)
    EXPECT_EQ(HookTrace(LifecycleProbe::trace, "a"),
              (std::vector<std::string>{"Start", "Update", "Update", "OnDisable", "OnDestroy"}));
}

TEST_F(ScriptedLifecycleTest, ChildrenMadeInOnDestroyDieWithTheirParent) {
    GameObject* go = GameObject::Create("go");
    Ref<GameObject> made;
    LifecycleProbe::scripts["a"].onDestroy = [&](LifecycleProbe& p) { made = GameObject::Create("late child", p.transform()); };
    Probe(go, "a");
    Object::Destroy(go);
    Step();
    // The raw pointer is still set after the object has died, which proves that the hook ran.
    // Without this check the expectation below could pass with nothing ever created.
    ASSERT_NE(made.raw(), nullptr);
    EXPECT_FALSE(made);
    // One more frame, to show that the loop still runs after a child was added to a parent in the
    // middle of its destruction.
    Step();
}

TEST_F(ScriptedLifecycleTest, InstantiateWakesTheWholeCopyBeforeItsFirstAwake) {
    GameObject* original = GameObject::Create("original");
    GameObject::Create("child", original->transform())->AddComponent<LifecycleMarker>();
    Probe(original, "copy");
    LifecycleProbe::trace.clear();
    bool childSeen = false;
    // Registered after the original has already awoken, so the script runs for the copy alone. The
    // copy finds it because its label is copied before its Awake.
    LifecycleProbe::scripts["copy"].awake = [&](LifecycleProbe& p) {
        childSeen = p.GetComponentInChildren<LifecycleMarker>() != nullptr;
        // Adds a component while the copy is being woken. Its own Awake and OnEnable are not to
        // appear under "added": they run inside AddComponent, before the label is set, and must
        // not be repeated afterwards.
        p.gameObject()->AddComponent<LifecycleProbe>()->label = "added";
    };
    Instantiate(original);
    EXPECT_TRUE(childSeen);
    EXPECT_EQ(HookTrace(LifecycleProbe::trace, "copy"), (std::vector<std::string>{"Awake", "OnEnable"}));
    EXPECT_EQ(HookTrace(LifecycleProbe::trace, "added"), (std::vector<std::string>{}));
}

TEST_F(ScriptedLifecycleTest, TemplatesRefuseDestroy) {
    world.content().SetRoot(test::FixturePath("lifecycle"));
    std::vector<std::string> errors;
    GameObject* crate = world.content().Template("crate", errors);
    ASSERT_NE(crate, nullptr);
    Ref<GameObject> ref(crate);
    // Three ways in: the template itself, one of its components, and a child with a delay. The 0.5
    // s run below outlasts both the end of a frame and the 0.1 s delay.
    Object::Destroy(crate);
    Object::Destroy(crate->GetComponent<LifecycleMarker>());
    Object::Destroy(crate->transform()->Find("Lid")->gameObject(), 0.1f);
    RunFor(0.5);
    EXPECT_TRUE(ref);
    EXPECT_NE(crate->GetComponent<LifecycleMarker>(), nullptr);
    EXPECT_NE(crate->transform()->Find("Lid"), nullptr);
    EXPECT_TRUE(Logged("cannot be destroyed"));
    GameObject* copy = Instantiate(crate);
    EXPECT_NE(copy->transform()->Find("Lid"), nullptr);
}

TEST_F(ScriptedLifecycleTest, EventsSkipAndDropListenersOfDestroyedObjects) {
    Event<const Scene&> event;
    LifecycleProbe* gone = Probe(GameObject::Create("gone"), "gone");
    LifecycleProbe* kept = Probe(GameObject::Create("kept"), "kept");
    event.AddListener(gone, &LifecycleProbe::OnSceneLoaded);
    event.AddListener(kept, &LifecycleProbe::OnSceneLoaded);
    Object::Destroy(gone->gameObject());
    Step();
    LifecycleProbe::trace.clear();
    event.Invoke(Scene{});
    EXPECT_EQ(LifecycleProbe::trace, (std::vector<std::string>{"kept.OnSceneLoaded"}));
    // Counted after the call, by when the dead listener has been dropped as well as skipped.
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST_F(ScriptedLifecycleTest, ListenersChangingTheEventDuringACall) {
    Event<> event;
    std::vector<std::string> order;
    // Declared ahead of the listeners because the first one captures it by reference before its id
    // is known.
    Event<>::ListenerId second = 0;
    bool nested = false;
    event.AddListener([&] {
        order.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&] { order.push_back("added"); });
    });
    second = event.AddListener([&] { order.push_back("second"); });
    event.AddListener([&] {
        order.push_back("third");
        if (nested) return;
        nested = true;
        event.Invoke();  // nested: reaches what was added since, minus what was removed
    });
    event.Invoke();
    // The outer call runs "first", which removes "second" and adds a listener, then "third", which
    // invokes again. The nested call runs "first", which adds another listener, "third", which
    // returns early, and the listener added by the outer call. Neither call reaches a listener
    // added during itself.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "first", "third", "added"}));
    // "first", "third" and the two listeners added by the two runs of "first".
    EXPECT_EQ(event.listenerCount(), 4u);
}

// Holes left by destroyed behaviours in the update lists, and their compaction.
TEST_F(ScriptedLifecycleTest, ManyDestroysKeepEverySurvivorUpdatingOnce) {
    std::vector<OnlyUpdate*> counters;
    for (int i = 0; i < 200; ++i) counters.push_back(GameObject::Create("c")->AddComponent<OnlyUpdate>());
    Step();
    for (int round = 0; round < 3; ++round) {
        // In the first round 133 of the 200 objects are doomed and 67 stay; 20 new ones bring the
        // count to 87. The new ones are added before the step that removes the doomed, so growth
        // and removal meet in the same frame.
        for (std::size_t i = 0; i < counters.size(); ++i)
            if (i % 3 != 0) Object::Destroy(counters[i]->gameObject());
        std::erase_if(counters, [&, i = std::size_t{0}](OnlyUpdate*) mutable { return i++ % 3 != 0; });
        for (int j = 0; j < 20; ++j) counters.push_back(GameObject::Create("c")->AddComponent<OnlyUpdate>());
        Step();
    }
    // Counters have different ages, so they restart from zero. After two frames a skipped survivor
    // would show less than 2, and one listed twice would show more.
    for (OnlyUpdate* c : counters) c->updates = 0;
    Step(1.0 / 60, 2);
    for (OnlyUpdate* c : counters) EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(world.Objects().size(), counters.size());
}

}  // namespace
}  // namespace deadeye
